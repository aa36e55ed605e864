#include <QTest>
class TestButtons : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TestButtons)
#include "test_buttons.moc"
