/*
 * Builds the cooling and heating frames as grids from the line tables and stores every selector,
 * label and the button in the public arrays. It moves values between the selectors, CriteriaFile
 * list positions and a Criteria. fillLists must run before setPositions, because setPositions
 * checks each position against the selector's current item count. ApplyCriteria reads the shown
 * texts, remembers the resulting values in shownValues and rewrites the value captions. setWords
 * swaps in a language's words and redraws every caption with those remembered values, so the two
 * calls may come in either order.
 */
#include "systest/CriteriaPanel.h"

#include "ui/ElidingLabel.h"
#include "ui/LayoutRules.h"

#include "LogCategories.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kz {

namespace {

// One line of a frame: a caption, a selector, a caption after it; -1 where there is none. A
// caption alone spans the whole line.
struct Line {
    // before and after index lblPreference, selector indexes cmbPreference.
    int before;
    int selector;
    int after;
};

// Example: {1, 13, 0} puts label 1, the cooling delay selector and label 0 on one row. {-1, 3, 7}
// leaves column 0 empty. Across both tables, each label 0..26 and each selector 0..14 appears
// exactly once, so every array slot gets a widget.
constexpr Line coolingLines[] = {
    {1, 13, 0}, {2, -1, -1}, {3, 0, -1}, {4, 1, -1}, {25, -1, -1}, {5, -1, -1},
    {11, 2, 6}, {-1, 3, 7},  {-1, 4, 8}, {-1, 5, 9}, {-1, 6, 10},  {12, -1, -1},
};
constexpr Line heatingLines[] = {
    {14, 14, 13}, {15, -1, -1}, {16, 7, -1},  {26, -1, -1}, {17, -1, -1}, {23, 8, 18},
    {-1, 9, 19},  {-1, 10, 20}, {-1, 11, 21}, {-1, 12, 22}, {24, -1, -1},
};

} // namespace

CriteriaPanel::CriteriaPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CriteriaPanel"));

    // The initial captions show the default values, matching shownValues until ApplyCriteria runs.
    const Criteria defaults;
    const auto buildFrame = [&](int frame, const auto& lines) {
        auto* box = new QGroupBox(Criteria::frameCaption(frame), this);
        box->setObjectName(QStringLiteral("fraPreferences_%1").arg(frame));
        // Frame 0 is cooling and frame 1 is heating, as the layout and setWords index them.
        fraPreferences[static_cast<std::size_t>(frame)] = box;
        // Both frames and the button share about 600 pixels of the tab, so the rows sit close.
        // The captions before and after the selectors have fixed shares of the width, so that a
        // long text ends in "…" instead of pushing the selectors aside.
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(8, 2, 8, 4);
        grid->setVerticalSpacing(1);
        // Only the two caption columns stretch, at 2:3; the selector column keeps its own width.
        grid->setColumnStretch(0, 2);
        grid->setColumnStretch(2, 3);

        const auto label = [&](int i, QLabel* caption) {
            caption->setObjectName(QStringLiteral("lblPreference_%1").arg(i));
            takeWidthFromLayout(caption);
            lblPreference[static_cast<std::size_t>(i)] = caption;
            return caption;
        };
        // The captions beside a selector elide; the full-width ones below wrap instead.
        const auto shareLabel = [&](int i) {
            return label(i, new ElidingLabel(defaults.caption(i), box));
        };
        int row = 0;
        for (const Line& line : lines) {
            // A line without a selector is a single caption across all three columns.
            if (line.selector < 0) {
                QLabel* caption =
                    label(line.before, new QLabel(defaults.caption(line.before), box));
                caption->setWordWrap(true);
                grid->addWidget(caption, row++, 0, 1, 3);
                continue;
            }
            if (line.before >= 0)
                grid->addWidget(shareLabel(line.before), row, 0);
            auto* selector = new QComboBox(box);
            selector->setObjectName(QStringLiteral("cmbPreference_%1").arg(line.selector));
            selector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // Sized for about three characters, enough for the longest list text, such as "35".
            selector->setMinimumContentsLength(3);
            cmbPreference[static_cast<std::size_t>(line.selector)] = selector;
            grid->addWidget(selector, row, 1);
            if (line.after >= 0)
                grid->addWidget(shareLabel(line.after), row, 2);
            ++row;
        }
    };
    buildFrame(Criteria::coolingFrame, coolingLines);
    buildFrame(Criteria::heatingFrame, heatingLines);

    cmdOK = new QPushButton(Criteria::okButtonCaption(), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // The click is only forwarded; saving happens wherever saveRequested is connected.
    connect(cmdOK, &QPushButton::clicked, this, &CriteriaPanel::saveRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(fraPreferences[0]);
    layout->addWidget(fraPreferences[1]);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    layout->addStretch();

    // Hidden until setAdminVisible(true); the panel widget itself stays shown.
    setAdminVisible(false);
}

void CriteriaPanel::fillLists()
{
    // Replacing rather than appending keeps a second call from doubling the lists, which would
    // let a selector reach positions the file cannot hold.
    for (int k = 0; k < Criteria::selectorCount; ++k) {
        QComboBox* selector = cmbPreference[static_cast<std::size_t>(k)];
        selector->clear();
        // Each list gets the 31 texts from Criteria::listTexts, so list index and file position
        // match.
        selector->addItems(Criteria::listTexts(k));
    }
}

void CriteriaPanel::setPositions(const CriteriaFile::Positions& positions)
{
    for (int k = 0; k < Criteria::selectorCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        int position = positions[index];
        // Checked against the filled list rather than listLength. Before fillLists every count is
        // 0, so each selector falls back to its default position on an empty list.
        if (position >= cmbPreference[index]->count()) {
            qCWarning(lcCriteria) << "Criterion" << k << "has no list position" << position
                                  << "- selecting its default";
            position = CriteriaFile::defaults[index];
        }
        cmbPreference[index]->setCurrentIndex(position);
    }
}

CriteriaFile::Positions CriteriaPanel::positions() const
{
    // Starts from the defaults, so a selector showing no entry (index -1) keeps its default
    // position.
    CriteriaFile::Positions result = CriteriaFile::defaults;
    for (int k = 0; k < Criteria::selectorCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const int position = cmbPreference[index]->currentIndex();
        if (position < 0 || position >= CriteriaFile::listLength) {
            qCWarning(lcCriteria) << "Criterion" << k << "shows no list entry"
                                  << "- taking its default position";
            continue;
        }
        result[index] = static_cast<std::uint8_t>(position);
    }
    return result;
}

Criteria CriteriaPanel::ApplyCriteria()
{
    // Reads the shown texts, not the indices, so the result passes through fromSelectorTexts: a
    // blank or unparsable text keeps that selector's default.
    Criteria::SelectorTexts texts;
    for (int k = 0; k < Criteria::selectorCount; ++k)
        texts[static_cast<std::size_t>(k)] =
            cmbPreference[static_cast<std::size_t>(k)]->currentText();
    const Criteria criteria = Criteria::fromSelectorTexts(texts);
    // Remembered so that a later setWords redraws the captions with these values rather than the
    // defaults.
    shownValues = criteria;
    for (int i = 0; i < Criteria::captionCount; ++i) {
        // Example: label 3 with the words "a)Td≥Tc + " and Coolz1 at 5 becomes "a)Td≥Tc + 5".
        // Fixed labels keep whatever setWords last set.
        if (Criteria::isRewritten(i))
            lblPreference[static_cast<std::size_t>(i)]->setText(
                criteria.caption(i, words.labels[static_cast<std::size_t>(i)]));
    }
    return criteria;
}

void CriteriaPanel::setWords(const CriteriaWords& newWords)
{
    words = newWords;
    fraPreferences[0]->setTitle(words.frames[0]);
    fraPreferences[1]->setTitle(words.frames[1]);
    cmdOK->setText(words.button);
    // All 27 labels are redrawn: Fixed ones get the words as they are, rewritten ones get the
    // words plus the remembered values.
    for (int i = 0; i < Criteria::captionCount; ++i)
        lblPreference[static_cast<std::size_t>(i)]->setText(
            shownValues.caption(i, words.labels[static_cast<std::size_t>(i)]));
}

void CriteriaPanel::setAdminVisible(bool visible)
{
    fraPreferences[0]->setVisible(visible);
    fraPreferences[1]->setVisible(visible);
    cmdOK->setVisible(visible);
}

} // namespace kz
