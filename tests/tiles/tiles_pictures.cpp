// Pictures of the tile view under a real display: the sprite stored raw and as an LZ77 stream,
// at 1x and 4x, before and after a colour change. Not a test: run it under Xvfb with a window
// manager, with the output folder and the language (en-US, de-DE, ...) as its arguments; it
// takes a picture of the whole screen with ImageMagick's import after each step.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTest>

#include "editor/frmMain.h"
#include "rom/Lz77.h"
#include "support/MainWindowFixture.h"
#include "support/SpriteFixture.h"
#include "support/TestApp.h"
#include "tiles/frmTiles.h"
#include "toolkit/FormRegistry.h"

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString folder = arguments.value(1, QStringLiteral("."));
    const QString language = arguments.value(2, QStringLiteral("en-US"));
    initTestResources(language);

    TestApp app;
    const QByteArray tiles = SpriteFixture::tiles4bpp();
    RomBuilder rom(0x10000);
    rom.bytes(0x1000, tiles).bytes(0x2000, Lz77::Encode(tiles)).raw(0x3000, SpriteFixture::palette());
    frmMain *main = openRom(app, rom);
    main->show();
    load(main, QStringLiteral("3000"));
    main->mnuCopyPal->trigger();
    main->move(20, 20);
    main->mnuTiles->trigger();
    frmTiles *view = app.registry->form<frmTiles>();
    view->resize(700, 520);
    view->move(540, 60);
    view->spnWidth->setValue(SpriteFixture::TilesAcross);

    const auto shoot = [&](const QString &name) {
        QTest::qWait(400);
        const QString path = QDir(folder).filePath(QStringLiteral("tiles_%1_%2.png").arg(language, name));
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    };
    for (const bool stream : {false, true}) {
        view->cboLayout->setCurrentIndex(stream ? 1 : 0);
        view->setOffset(stream ? 0x2000 : 0x1000);
        for (const int zoom : {1, 4}) {
            view->spnZoom->setValue(zoom);
            main->txtChgPal[3]->setText(SpriteFixture::palette()[3]);
            main->txtChgPal[13]->setText(SpriteFixture::palette()[13]);
            const QString name = QStringLiteral("%1_%2x").arg(stream ? QStringLiteral("lz77") : QStringLiteral("raw")).arg(zoom);
            shoot(name + QStringLiteral("_before"));
            // The face turns blue where it is lit, the cheeks green.
            main->txtChgPal[3]->setText(QStringLiteral("007C"));
            main->txtChgPal[13]->setText(QStringLiteral("E003"));
            shoot(name + QStringLiteral("_after"));
        }
    }
    return 0;
}
