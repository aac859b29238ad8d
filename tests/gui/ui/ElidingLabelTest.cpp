// The eliding caption: a text too long for its place ends in "…" with the whole text as its tool
// tip and never widens the label; whatever a plain label draws better is left to it.
#include "ui/ElidingLabel.h"
#include "ui/LayoutRules.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QtTest>

#include <memory>

using kz::ElidingLabel;

namespace {

const QString longText =
    QStringLiteral("Refrigeration system clock, as a translator wrote it for a far wider window");
const QString ellipsis = QStringLiteral("\u2026");

} // namespace

class ElidingLabelTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> host;
    ElidingLabel* label = nullptr;
    QLabel* neighbour = nullptr;

    // The label shares a fixed row with a neighbour, as a caption does on a tab.
    void showInRow()
    {
        host->setFixedSize(300, 40);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }
    // The label works out its cut when it is painted, as it is on screen after every change.
    void paint()
    {
        QCoreApplication::processEvents();
        label->repaint();
    }

private slots:
    void init()
    {
        host = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(host.get());
        label = new ElidingLabel(QStringLiteral("Clock"), host.get());
        kz::takeWidthFromLayout(label);
        neighbour = new QLabel(QStringLiteral("00:00:00"), host.get());
        row->addWidget(label, 1);
        row->addWidget(neighbour);
    }
    void cleanup() { host.reset(); }

    void longTextEndsInAnEllipsis_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("centred") << int(Qt::AlignCenter);
        QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter);
    }
    void longTextEndsInAnEllipsis()
    {
        QFETCH(int, alignment);
        label->setAlignment(Qt::Alignment(alignment));
        showInRow();
        const QRect labelPlace = label->geometry();
        const QRect neighbourPlace = neighbour->geometry();

        label->setText(longText);
        paint();
        QCOMPARE(label->text(), longText);
        QVERIFY(label->isElided());
        const QString shown = label->shownText();
        // The start of the text stays readable, however it is aligned: cut at the end only.
        QVERIFY(shown.endsWith(ellipsis));
        QVERIFY(longText.startsWith(shown.chopped(1)));
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
        QCOMPARE(label->toolTip(), longText);
        QCOMPARE(label->geometry(), labelPlace);
        QCOMPARE(neighbour->geometry(), neighbourPlace);

        // Once the text fits again the tip goes with the cut.
        label->setText(QStringLiteral("Clock"));
        paint();
        QVERIFY(!label->isElided());
        QCOMPARE(label->shownText(), QStringLiteral("Clock"));
        QCOMPARE(label->toolTip(), QString());
    }

    void tipGivenFromOutsideStays()
    {
        showInRow();
        label->setToolTip(QStringLiteral("Hours the compressor has run"));
        label->setText(longText);
        paint();
        QVERIFY(label->isElided());
        QCOMPARE(label->toolTip(), QStringLiteral("Hours the compressor has run"));
    }

    void wholeTextIsAskedForWhereThereIsRoom()
    {
        // Without a fixed share the label asks for its whole text, and gives it up only to a
        // row that is short of room.
        auto* free = new ElidingLabel(QStringLiteral("Defrost Accumulative Time"), host.get());
        host->layout()->addWidget(free);
        QVERIFY(free->minimumSizeHint().width() < free->sizeHint().width());
        QCOMPARE(free->sizeHint(), QLabel(free->text()).sizeHint());
    }

    void picturesAndWrappedTextsAreLeftToTheLabel_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::newRow("picture") << true;
        QTest::newRow("word wrap") << false;
    }
    void picturesAndWrappedTextsAreLeftToTheLabel()
    {
        QFETCH(bool, picture);
        if (picture) {
            QPixmap pixmap(400, 20);
            pixmap.fill(Qt::blue);
            label->setPixmap(pixmap);
        } else {
            label->setWordWrap(true);
            label->setText(longText);
        }
        showInRow();
        paint();
        QVERIFY(!label->isElided());
        QCOMPARE(label->toolTip(), QString());
        QLabel plain;
        plain.setWordWrap(label->wordWrap());
        if (picture)
            plain.setPixmap(label->pixmap());
        else
            plain.setText(longText);
        QCOMPARE(label->minimumSizeHint(), plain.minimumSizeHint());
    }
};

QTEST_MAIN(ElidingLabelTest)
#include "ElidingLabelTest.moc"
