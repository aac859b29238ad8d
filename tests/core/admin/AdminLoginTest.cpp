/*
 * Checks AdminLogin's state and status text: it starts logged out, logs in on the day's password
 * for either name, keeps the login through wrong attempts, and after logout asks for the password
 * of the date given then.
 */
#include "admin/AdminLogin.h"
#include "admin/PasswordRule.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

const QString& sv = PasswordRule::supervisorPrefix;
const QString& pv = PasswordRule::plumvortexPrefix;
const QString supervisor = QStringLiteral("supervisor");
const QString plumvortex = QStringLiteral("plumvortex");

// A Monday and the Tuesday after it, whose passwords end in 3 and 7.
const QDate monday(2026, 12, 7);
const QDate tuesday(2026, 12, 8);

class AdminLoginTest : public ::testing::Test {
protected:
    AdminLogin admin;
    // Monday's supervisor password, used on the Monday of every test and, in two tests, on Tuesday
    // to be refused.
    const QString rightPassword = sv + "3";
};

TEST_F(AdminLoginTest, StartsLoggedOut)
{
    EXPECT_FALSE(admin.adminLoggedIn());
    EXPECT_EQ(admin.loginStatusText(), "Supervisor name or password wrong...");
}

TEST_F(AdminLoginTest, RightPasswordLogsIn)
{
    EXPECT_TRUE(admin.login(plumvortex, pv + "3", monday));
    EXPECT_TRUE(admin.adminLoggedIn());
    EXPECT_EQ(admin.loginStatusText(), "Supervisor logined...");
}

TEST_F(AdminLoginTest, WrongPasswordStaysLoggedOut)
{
    // Monday's password on Tuesday is refused.
    EXPECT_FALSE(admin.login(supervisor, rightPassword, tuesday));
    EXPECT_FALSE(admin.adminLoggedIn());
    EXPECT_EQ(admin.loginStatusText(), "Supervisor name or password wrong...");
}

TEST_F(AdminLoginTest, WrongAttemptWhileLoggedInKeepsTheLogin)
{
    ASSERT_TRUE(admin.login(supervisor, rightPassword, monday));
    // A wrong name or an empty password while logged in still returns true and leaves the login as
    // it is.
    EXPECT_TRUE(admin.login("Supervisor", rightPassword, monday));
    EXPECT_TRUE(admin.login(supervisor, "", monday));
    EXPECT_TRUE(admin.adminLoggedIn());
    EXPECT_EQ(admin.loginStatusText(), "Supervisor logined...");
}

TEST_F(AdminLoginTest, LogoutNeedsTheRightPasswordAgain)
{
    ASSERT_TRUE(admin.login(supervisor, rightPassword, monday));
    admin.logout();
    EXPECT_FALSE(admin.adminLoggedIn());
    // The logout text is a constant of the class, not read from loginStatusText.
    EXPECT_EQ(AdminLogin::logoutStatusText, "Supervisor logout...");
    // The day changed while logged in: yesterday's password does not come back in.
    EXPECT_FALSE(admin.login(supervisor, rightPassword, tuesday));
    // Tuesday's own password opens again after the logout.
    EXPECT_TRUE(admin.login(supervisor, sv + "7", tuesday));
}

} // namespace
} // namespace kz
