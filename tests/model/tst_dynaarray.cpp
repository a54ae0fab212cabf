#include <QtTest>
class TstDynaArray : public QObject { Q_OBJECT };
QTEST_APPLESS_MAIN(TstDynaArray)
#include "tst_dynaarray.moc"
