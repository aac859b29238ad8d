#pragma once

#include "systest/TestVerdict.h"

#include <QWidget>

namespace kz {

// Tab 4: after a failed test, the possible causes of each failed criterion, cooling above and
// heating below.
class TroubleShootingTab : public QWidget {
    Q_OBJECT
public:
    explicit TroubleShootingTab(QWidget* parent = nullptr);

public slots:
    void showVerdict(const kz::TestVerdict& verdict);
};

} // namespace kz
