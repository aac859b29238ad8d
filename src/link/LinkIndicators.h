#pragma once

#include "ui/DisplayColour.h"

#include <QObject>
#include <QString>

#include <optional>

namespace kz {

// What the link indicators show: the status box (CommStatusTxT), the progress bar
// (VavleOutSetBar), the checksum box, the operation tab's mark, the status bar. It is told what
// the port and the receiver did and decides the texts and colours; windows only paint them.
class LinkIndicators : public QObject {
    Q_OBJECT
public:
    static inline const QString waitingText = QStringLiteral("等待中");
    static inline const QString receivingText = QStringLiteral("接收中");
    static constexpr int defaultProgressMaximum = 40;

    using QObject::QObject;

    // What the status box, the bar and the checksum box show now, for a window that opens late.
    struct Boxes {
        QString commStatusText = waitingText;
        DisplayColour commStatusColour = DisplayColour::Yellow;
        int progressMaximum = defaultProgressMaximum;
        int progress = 0;
        std::optional<bool> checksumGood; // nothing checked yet
    };

    // The state at set-up: waiting, yellow, an empty bar.
    void showInitialState();
    const Boxes& boxes() const { return shown; }

public slots:
    void started();
    void paused();
    // The test menu's pause: the port was closed; the test itself goes on.
    void testPaused();
    void portItemChanged(int previousItem, int item);
    void bytesArrived();
    void lineSilent();
    void connectionLost(const QString& reason);
    // The lost device came back and its port is open again.
    void reconnected(const QString& port);
    void frameBegun(int byteCount);
    void frameProgress(int count);
    void checksumChecked(int frameType, bool good);
    void frameDone();

signals:
    void commStatusText(const QString& text);
    void commStatusColour(kz::DisplayColour colour);
    void progressMaximumChanged(int maximum);
    void progressChanged(int value);
    void checksumBoxChanged(bool good);
    void operationTabPictureChanged(const QString& key);
    void operationTabWanted();
    void statusText(const QString& text);
    void portItemChecked(int item, bool checked);

private:
    // No frame under way: an empty bar and the waiting text.
    void showIdle();
    void showWaiting();
    void setCommStatusText(const QString& text);
    void setCommStatusColour(DisplayColour colour);
    void setProgressMaximum(int maximum);
    void setProgress(int value);
    void setChecksumBox(bool good);

    Boxes shown;
};

} // namespace kz
