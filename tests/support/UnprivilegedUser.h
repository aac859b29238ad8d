#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <grp.h>
#include <unistd.h>

#include <vector>
#endif

namespace kz::test {

// Permission bits only bind a user without privileges, and the tests may run as root (in CI
// they do). Within this scope a root process acts as user and group "nobody" without
// supplementary groups (on Linux); the saved user id stays root so that the scope can end. Any
// other process stays as it is. Keep the scope short, make every file the test needs reachable
// for "nobody" first, and check that the permissions under test really bind before relying on
// them.
class UnprivilegedUser {
public:
    UnprivilegedUser()
    {
#ifdef Q_OS_LINUX
        if (geteuid() != 0)
            return;
        groups.resize(static_cast<std::size_t>(qMax(getgroups(0, nullptr), 0)));
        if (getgroups(static_cast<int>(groups.size()), groups.data()) < 0)
            return;
        constexpr uid_t nobody = 65534;
        constexpr gid_t nogroup = 65534;
        switched = setgroups(0, nullptr) == 0 && setresgid(nogroup, nogroup, 0) == 0 &&
                   setresuid(nobody, nobody, 0) == 0;
        if (!switched)
            restore();
#endif
    }
    ~UnprivilegedUser()
    {
#ifdef Q_OS_LINUX
        if (switched)
            restore();
#endif
    }
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

private:
#ifdef Q_OS_LINUX
    void restore()
    {
        if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0 ||
            setgroups(groups.size(), groups.data()) != 0)
            qFatal("cannot return to root after an unprivileged test step");
    }

    std::vector<gid_t> groups;
#endif
    bool switched = false;
};

} // namespace kz::test
