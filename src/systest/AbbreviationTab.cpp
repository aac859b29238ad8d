#include "systest/AbbreviationTab.h"

#include "lang/BuiltInTexts.h"
#include "systest/CriteriaPanel.h"
#include "systest/CriteriaSettings.h"
#include "ui/LayoutRules.h"
#include "ui/NamedLabel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kz {

namespace {
// Outdoor abbreviations fill the first frame, indoor ones the second.
constexpr std::size_t outdoorAbbreviations = 19;
constexpr int criteriaPanelWidth = 400;
constexpr int abbreviationSpacing = 3;
} // namespace

AbbreviationTab::AbbreviationTab(CriteriaSettings& settings, QWidget* parent)
    : QWidget(parent), settings(settings)
{
    setObjectName(QStringLiteral("AbbreviationTab"));
    new QHBoxLayout(this);
    buildAbbreviationFrames();
    criteriaPanel = new CriteriaPanel(this);
    criteriaPanel->setFixedWidth(criteriaPanelWidth);
    layout()->addWidget(criteriaPanel);
    connect(criteriaPanel, &CriteriaPanel::saveRequested, this, &AbbreviationTab::saveCriteria);
}

// Two frames of one width, whatever their texts. A language whose descriptions need more lines
// than the frame is high scrolls them instead of squeezing each label until its lines are cut.
void AbbreviationTab::buildAbbreviationFrames()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    QVBoxLayout* columns[2];
    for (int i = 0; i < 2; ++i) {
        auto* frame = new QGroupBox(QStringLiteral("Abbreviation Description"), this);
        frame->setObjectName(QStringLiteral("fraAbbreviation_%1").arg(i));
        takeWidthFromLayout(frame);
        auto* scroller = new QScrollArea(frame);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The labels sit on the frame's own background, not on a white scroll area.
        scroller->viewport()->setAutoFillBackground(false);
        auto* content = new QWidget(scroller->viewport());
        columns[i] = new QVBoxLayout(content);
        columns[i]->setContentsMargins(0, 0, 0, 0);
        // A description's own lines sit close; a little more apart marks the next one.
        columns[i]->setSpacing(abbreviationSpacing);
        scroller->setWidget(content);
        content->setAutoFillBackground(false);
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->addWidget(scroller);
        row->addWidget(frame, 1);
    }
    for (std::size_t i = 0; i < abbreviationTexts.size(); ++i) {
        QVBoxLayout* column = columns[i < outdoorAbbreviations ? 0 : 1];
        QLabel* label =
            namedLabel(QStringLiteral("lblOutdoorDisp_%1").arg(abbreviationLabelIndexes[i]),
                       QString::fromUtf16(abbreviationTexts[i]), column->parentWidget());
        label->setWordWrap(true);
        takeWidthFromLayout(label);
        column->addWidget(label);
    }
    for (QVBoxLayout* column : columns)
        column->addStretch();
}

void AbbreviationTab::fillCriteriaLists()
{
    criteriaPanel->fillLists();
}

void AbbreviationTab::showRestoredCriteria()
{
    criteriaPanel->setPositions(settings.prefIndex);
    applyCriteria();
}

void AbbreviationTab::setCriteriaWords(const CriteriaWords& words)
{
    criteriaPanel->setWords(words);
}

void AbbreviationTab::setAdminVisible(bool visible)
{
    criteriaPanel->setAdminVisible(visible);
}

void AbbreviationTab::saveCriteria()
{
    const CriteriaSettings::SaveOutcome outcome = settings.save(criteriaPanel->positions());
    if (outcome.saved)
        applyCriteria();
    emit statusText(outcome.statusText);
}

void AbbreviationTab::applyCriteria()
{
    settings.criteria = criteriaPanel->ApplyCriteria();
}

} // namespace kz
