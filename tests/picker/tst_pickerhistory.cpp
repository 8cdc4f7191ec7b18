#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QtTest>

#include "toolkit/modMain.h"
#include "picker/PickerWidgets.h"
#include "picker/PickerWindowSupport.h"
#include "toolkit/Strings.h"

// The ring of six colours and the settings file, through the window.
class tst_PickerHistory : public QObject
{
    Q_OBJECT

    static QString settingsPath(TestApp &app) { return app.path(QStringLiteral("Colorpicker.dat")); }
    static void writeSettings(TestApp &app, const QByteArray &text)
    {
        QFile file(settingsPath(app));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static QByteArray readSettings(TestApp &app)
    {
        QFile file(settingsPath(app));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void closePicker(TestApp &app, frmColorPicker *w)
    {
        w->close();
        QTRY_VERIFY(!app.registry->isLoaded<frmColorPicker>());
    }
    static QByteArray lines(const QList<QByteArray> &all) { return all.join("\r\n") + "\r\n"; }

private slots:
    void initTestCase() { initTestResources(); }

    // The same colour twice stays in one slot; while slot 0 is empty every colour goes there;
    // the seventh colour takes slot 0 again; a slot's tag is its colour in decimal.
    void recordingColours()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        w->mnuClearHistory->trigger();
        for (int n = 0; n < 6; ++n)
            QCOMPARE(tagOf(w->lblHistoryColor[n]), QStringLiteral("blank"));
        pickHex(w, QStringLiteral("FF0000"));
        pickHex(w, QStringLiteral("FF0000"));
        pickHex(w, QStringLiteral("00FF00"));
        QCOMPARE(w->history.swatches[0].color, ref(255, 0, 0));
        QCOMPARE(w->history.swatches[1].color, ref(0, 255, 0));
        QCOMPARE(w->history.bytHistoryPos, 1);
        QCOMPARE(w->lblHistoryColor[1]->backColor(), QColor(0, 255, 0));
        QCOMPARE(tagOf(w->lblHistoryColor[1]), QStringLiteral("65280"));
        QVERIFY(w->history.swatches[2].blank);

        for (const char *hex : {"0000FF", "111111", "222222", "333333", "444444"})
            pickHex(w, QLatin1String(hex));
        QCOMPARE(w->history.bytHistoryPos, 0);
        QCOMPARE(w->history.swatches[0].color, ref(0x44, 0x44, 0x44));
        QCOMPARE(w->history.swatches[1].color, ref(0, 255, 0));

        w->mnuClearHistory->trigger();
        pickHex(w, QStringLiteral("FFFFFF"));
        QCOMPARE(w->history.bytHistoryPos, 0);
        QCOMPARE(tagOf(w->lblHistoryColor[0]), QStringLiteral("16777215"));
        QVERIFY(w->history.swatches[1].blank);
    }

    // A click on an empty slot does nothing; on a used one it sets that colour, switches to mode
    // H and records nothing.
    void clickingASlot()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        w->mnuClearHistory->trigger();
        pickHex(w, QStringLiteral("FF0000"));
        pickHex(w, QStringLiteral("0000FF"));
        w->objOption[3]->setChecked(true);
        const PickerSettings::History before = w->history;

        QTest::mouseClick(w->lblHistoryColor[4], Qt::LeftButton);
        QCOMPARE(w->newColor(), ref(0, 0, 255));
        QCOMPARE(w->selectedMode(), 3);

        QTest::mouseClick(w->lblHistoryColor[0], Qt::LeftButton);
        QCOMPARE(w->newColor(), ref(255, 0, 0));
        QCOMPARE(w->txtHexColor->text(), QStringLiteral("FF0000"));
        QCOMPARE(w->selectedMode(), 0);
        QVERIFY(w->objOption[0]->isChecked());
        QCOMPARE(QPoint(w->intMarkerX, w->intMarkerY), QPoint(255, 0));
        QCOMPARE(w->history.bytHistoryPos, before.bytHistoryPos);
        QVERIFY(w->history.swatches == before.swatches);
        QVERIFY(!w->blnNoHistory);
    }

    // Every swatch of the ring lies inside its frame, clear of the frame's border and title,
    // also when the window is shown in German, whose title is longer.
    void swatchesInsideTheirFrame_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en-US";
        QTest::newRow("German") << "de-DE";
    }
    void swatchesInsideTheirFrame()
    {
        QFETCH(QString, language);
        Strings::setLanguage(language);
        TestApp app;
        frmColorPicker *w = openPicker(app);
        QGroupBox *frame = w->Frame1;
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        for (int n = 0; n < PickerSettings::HistorySlots; ++n) {
            const QRect swatch = w->lblHistoryColor[n]->geometry();
            QVERIFY2(frame->contentsRect().contains(swatch),
                     qPrintable(QStringLiteral("slot %1 at %2,%3 %4x%5; contents %6,%7 %8x%9")
                                    .arg(n).arg(swatch.x()).arg(swatch.y()).arg(swatch.width()).arg(swatch.height())
                                    .arg(frame->contentsRect().x()).arg(frame->contentsRect().y())
                                    .arg(frame->contentsRect().width()).arg(frame->contentsRect().height())));
            QVERIFY(!swatch.intersects(label));
            QCOMPARE(swatch.size(), QSize(33, 17));
        }
        // The frame still ends above the bottom of the window.
        QVERIFY(frame->geometry().bottom() < w->background->height());
        Strings::setLanguage(QStringLiteral("en-US"));
    }

    // Red, green and blue picked into an empty history, 200 % chosen, the wide window: the file
    // as the picker writes it.
    void settingsFileAfterRedGreenBlue()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        w->mnuClearHistory->trigger();
        w->cboPercent->setCurrentIndex(1);
        pickHex(w, QStringLiteral("FF0000"));
        pickHex(w, QStringLiteral("00FF00"));
        pickHex(w, QStringLiteral("0000FF"));
        closePicker(app, w);
        QCOMPARE(readSettings(app), lines({"16711680", "9435", "1", "#TRUE#", "#TRUE#", "2", "255", "65280",
                                           "16711680", "\"blank\"", "\"blank\"", "\"blank\""}));
    }

    // Typing into the zoom list never adds an item: a typed value naming one of the ten factors
    // selects it, anything else shows the selected item again; the file gets an index of the ten.
    void typedZoom_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        QTest::newRow("250% Enter") << 3 << "250%" << true << 3 << "400%";
        QTest::newRow("250% left") << 3 << "250%" << false << 3 << "400%";
        QTest::newRow("300% Enter") << 3 << "300%" << true << 2 << "300%";
        QTest::newRow("1200 without %") << 1 << "1200" << true << 8 << "1200%";
        QTest::newRow("blanks, left") << 0 << " 1600 % " << false << 9 << "1600%";
        QTest::newRow("letters") << 5 << "big" << true << 5 << "600%";
        QTest::newRow("empty") << 5 << "" << true << 5 << "600%";
        QTest::newRow("none selected, 250%") << -1 << "250%" << true << 1 << "200%";
        QTest::newRow("none selected, 800%") << -1 << "800%" << true << 7 << "800%";
    }
    void typedZoom()
    {
        QFETCH(int, start);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(int, index);
        QFETCH(QString, shown);
        TestApp app;
        frmColorPicker *w = openPicker(app);
        if (start >= 0)
            w->cboPercent->setCurrentIndex(start);
        QLineEdit *edit = w->cboPercent->lineEdit();
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            w->cmdMore->setFocus(Qt::TabFocusReason);
        QCOMPARE(w->cboPercent->count(), PickerSettings::ZoomItems);
        QCOMPARE(w->cboPercent->currentIndex(), index);
        QCOMPARE(w->cboPercent->currentText(), shown);
        if (index >= 0)
            QCOMPARE(w->cboPercent->currentData().toInt(), PickerSettings::ZoomFactors[size_t(index)]);
        pickHex(w, QStringLiteral("123456"));
        closePicker(app, w);
        QCOMPARE(readSettings(app).split('\n').value(2), QByteArray::number(index) + "\r");

        // The history and the options come back: the file was not taken for a damaged one.
        w = openPicker(app);
        QCOMPARE(w->cboPercent->currentIndex(), index);
        QCOMPARE(w->Width(), 9435);
        QVERIFY(!w->history.swatches[0].blank);
    }

    // What the next opening takes from the file: the old colour, the width, the zoom, the
    // options, the history and the zoom picture; Clear then close writes an empty ring.
    void settingsCarryOver()
    {
        TestApp app;
        QImage zoom(146, 146, QImage::Format_RGB32);
        zoom.fill(qRgb(10, 200, 30));
        QVERIFY(zoom.save(app.path(QStringLiteral("scr.bmp")), "BMP"));
        frmColorPicker *w = openPicker(app);
        // The first run shows no zoom picture even when one exists.
        QVERIFY(w->picZoom->pixmap().isNull());
        pickHex(w, QStringLiteral("123456"));
        w->mnuAutoCopy->trigger();
        w->cboPercent->setCurrentIndex(3);
        w->cmdLess_Click();
        closePicker(app, w);

        w = openPicker(app);
        QCOMPARE(w->oldColor(), ref(0x12, 0x34, 0x56));
        QCOMPARE(w->lblOldColor->backColor(), QColor(0x12, 0x34, 0x56));
        QCOMPARE(w->Width(), 6975);
        QCOMPARE(w->cboPercent->currentIndex(), 3);
        QVERIFY(!w->mnuAutoCopy->isChecked());
        QVERIFY(w->mnuAutoPaste->isChecked());
        QCOMPARE(w->history.swatches[1].color, ref(0x12, 0x34, 0x56));
        QCOMPARE(w->picZoom->pixmap().toImage().pixel(5, 5), qRgb(10, 200, 30));

        w->mnuClearHistory->trigger();
        closePicker(app, w);
        const QList<QByteArray> written = readSettings(app).split('\n');
        QCOMPARE(written.size(), 13);
        QCOMPARE(written[5], QByteArray("0\r"));
        for (int line = 6; line < 12; ++line)
            QCOMPARE(written[line], QByteArray("\"blank\"\r"));
    }

    // A damaged file is not reported: the width 9690, 200 %, both options, position 0, and what
    // was read before the damage (the old colour).
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QList<QByteArray> good = {"255", "6975", "4", "#FALSE#", "#FALSE#", "3", "255", "65280",
                                        "\"blank\"", "\"blank\"", "\"blank\"", "\"blank\""};
        QList<QByteArray> yes = good;
        yes[3] = "yes";
        QTest::newRow("line 4 yes") << lines(yes);
        QTest::newRow("eleven lines") << lines(good.mid(0, 11));
        QList<QByteArray> zoom = good;
        zoom[2] = "12";
        QTest::newRow("zoom index 12") << lines(zoom);
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, file);
        TestApp app;
        writeSettings(app, file);
        frmColorPicker *w = app.registry->form<frmColorPicker>();
        QCOMPARE(w->Width(), 9690);
        QCOMPARE(w->cboPercent->currentIndex(), 1);
        QCOMPARE(w->cboPercent->currentText(), QStringLiteral("200%"));
        QVERIFY(w->mnuAutoCopy->isChecked());
        QVERIFY(w->mnuAutoPaste->isChecked());
        QCOMPARE(w->history.bytHistoryPos, 0);
        for (const PickerSettings::HistorySlot &slot : w->history.swatches)
            QVERIFY(slot.blank);
        QCOMPARE(w->oldColor(), ref(255, 0, 0));
        QCOMPARE(w->newColor(), ref(255, 0, 0));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // Closing while minimised keeps the narrow width; a folder in the file's place is left alone.
    void unusualCloses()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        w->setWindowState(Qt::WindowMinimized);
        QVERIFY(w->isMinimized());
        closePicker(app, w);
        QCOMPARE(readSettings(app).split('\n').value(1), QByteArray("6975\r"));

        QVERIFY(QFile::remove(settingsPath(app)));
        QVERIFY(QDir(app.dir.path()).mkdir(QStringLiteral("Colorpicker.dat")));
        w = openPicker(app);
        closePicker(app, w);
        QVERIFY(QFileInfo(settingsPath(app)).isDir());
        QVERIFY(app.dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(tst_PickerHistory)
#include "tst_pickerhistory.moc"
