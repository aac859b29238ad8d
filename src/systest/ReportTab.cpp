#include "systest/ReportTab.h"

#include "ui/NamedLabel.h"
#include "ui/SystemClockRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kz {

ReportTab::ReportTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportTab"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    lblOperationConlusion_1 =
        namedLabel(QStringLiteral("lblOperationConlusion_1"), QString(), this);
    layout->addWidget(lblOperationConlusion_1);
    clockRow = new SystemClockRow(2, 25, this);
    clockRow->rowLayout()->addStretch();
    layout->addWidget(clockRow);
    connect(clockRow, &SystemClockRow::clockPressed, this, &ReportTab::systemClockPressed);
}

void ReportTab::clearConclusion()
{
    lblOperationConlusion_1->clear();
}

void ReportTab::showClock(const QString& compressor)
{
    clockRow->showTime(compressor);
}

} // namespace kz
