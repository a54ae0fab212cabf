#include <QtTest>
class TstDataFile : public QObject { Q_OBJECT };
QTEST_APPLESS_MAIN(TstDataFile)
#include "tst_datafile.moc"
