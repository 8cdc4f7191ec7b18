/*
 * Installs Qt's translation for each table language and reads back two texts that Qt supplies
 * itself, the name of a shortcut and the caption of a Cancel button. The choice outlasts a test
 * function, so cleanup() goes back to en-US each time.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QtTest>

#include "toolkit/QtTranslation.h"
#include "toolkit/Strings.h"

namespace {
QString cancelText()
{
    // A new box for each call takes its caption from the translation installed at that moment.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}
}

// Qt's own texts follow the string table's language.
class tst_QtTranslation : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QtTranslation::install(QStringLiteral("en-US")); }

    void everyTableHasQtTexts_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("ctrlO");
        QTest::addColumn<QString>("cancel");
        // English has to report success too, though its texts are the ones Qt has built in.
        QTest::newRow("en-US") << "en-US" << "Ctrl+O" << "Cancel";
        QTest::newRow("de-DE") << "de-DE" << "Strg+O" << "Abbrechen";
        QTest::newRow("es-ES") << "es-ES" << "Control+O" << "Cancelar";
        QTest::newRow("it-IT") << "it-IT" << "Ctrl+O" << "Annulla";
        QTest::newRow("nl-NL") << "nl-NL" << "Ctrl+O" << "Annuleren";
    }
    void everyTableHasQtTexts()
    {
        QFETCH(QString, tag);
        QFETCH(QString, ctrlO);
        QFETCH(QString, cancel);
        QVERIFY(Strings::languages().contains(tag));
        QVERIFY2(QtTranslation::install(tag), qPrintable(QtTranslation::folder()));
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText), ctrlO);
        QCOMPARE(cancelText(), cancel);
    }

    // A second language replaces the first; one without a catalogue leaves Qt's English.
    void laterChoiceReplacesEarlier()
    {
        QVERIFY(QtTranslation::install(QStringLiteral("de-DE")));
        QCOMPARE(cancelText(), QStringLiteral("Abbrechen"));
        QVERIFY(QtTranslation::install(QStringLiteral("nl-NL")));
        QCOMPARE(cancelText(), QStringLiteral("Annuleren"));
        QTemporaryDir empty;
        // The failing call must still drop the Dutch texts of the call before: the caption becomes
        // "Cancel", neither "Annuleren" nor the "Abbrechen" that was asked for.
        QVERIFY(!QtTranslation::install(QStringLiteral("de-DE"), empty.path()));
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText),
                 QStringLiteral("Ctrl+O"));
    }
};

QTEST_MAIN(tst_QtTranslation)
#include "tst_qttranslation.moc"
