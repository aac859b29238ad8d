/*
 * A QtTest program whose test class declares no test slots, so it runs none.
 */
#include <QtTest>
class FlexGridTest : public QObject { Q_OBJECT };
QTEST_MAIN(FlexGridTest)
#include "FlexGridTest.moc"
