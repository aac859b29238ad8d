#include "systest/AbbreviationTab.h"

#include "lang/BuiltInTexts.h"
#include "systest/CriteriaPanel.h"
#include "systest/CriteriaSettings.h"
#include "ui/NamedLabel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kz {

namespace {
// Outdoor abbreviations fill the first frame, indoor ones the second.
constexpr std::size_t outdoorAbbreviations = 19;
constexpr int criteriaPanelWidth = 400;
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

void AbbreviationTab::buildAbbreviationFrames()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    QGroupBox* frames[2];
    for (int i = 0; i < 2; ++i) {
        frames[i] = new QGroupBox(QStringLiteral("Abbreviation Description"), this);
        frames[i]->setObjectName(QStringLiteral("fraAbbreviation_%1").arg(i));
        new QVBoxLayout(frames[i]);
        row->addWidget(frames[i], 1);
    }
    for (std::size_t i = 0; i < abbreviationTexts.size(); ++i) {
        QGroupBox* frame = frames[i < outdoorAbbreviations ? 0 : 1];
        QLabel* label =
            namedLabel(QStringLiteral("lblOutdoorDisp_%1").arg(abbreviationLabelIndexes[i]),
                       QString::fromUtf16(abbreviationTexts[i]), frame);
        label->setWordWrap(true);
        frame->layout()->addWidget(label);
    }
    for (QGroupBox* frame : frames)
        static_cast<QVBoxLayout*>(frame->layout())->addStretch();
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
