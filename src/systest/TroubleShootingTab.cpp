#include "systest/TroubleShootingTab.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace kz {

TroubleShootingTab::TroubleShootingTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TroubleShootingTab"));
    auto* layout = new QVBoxLayout(this);
    for (const char* name : {"fraCool", "fraHeat"}) {
        auto* frame = new QGroupBox(this);
        frame->setObjectName(QString::fromLatin1(name));
        frame->setFlat(true);
        layout->addWidget(frame, 1);
    }
}

void TroubleShootingTab::showVerdict(const TestVerdict&) {}

} // namespace kz
