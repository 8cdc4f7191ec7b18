// The ring of the last six colours, the options and the settings file.
#include "picker/frmColorPicker.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "toolkit/modMain.h"
#include "color/GbaColor.h"
#include "picker/PickerWidgets.h"
#include "toolkit/FormRegistry.h"

void frmColorPicker::AddToHistory()
{
    if (blnNoHistory)
        return;
    PickerSettings::AddToHistory(history, state.newColor);
    showHistory();
}

void frmColorPicker::mnuClearHistory_Click()
{
    PickerSettings::ClearHistory(history);
    showHistory();
}

void frmColorPicker::showHistory()
{
    for (size_t n = 0; n < history.swatches.size(); ++n) {
        const PickerSettings::HistorySlot &slot = history.swatches[n];
        lblHistoryColor[n]->setBackColor(ColorRefToColor(slot.blank ? PickerSettings::EmptySlotColor : slot.color));
        setTag(lblHistoryColor[n], slot.tag());
    }
}

void frmColorPicker::lblHistoryColor_Click(int Index)
{
    const PickerSettings::HistorySlot slot = history.swatches[size_t(Index)];
    if (slot.blank)
        return;
    setNewColor(slot.color);
    takeNewColorIntoBoxes();
    // The colour taken back is not recorded again; the picker ends in mode H.
    blnNoHistory = true;
    objOption_Click(Surfaces::Mode::Hue);
    objOption[Surfaces::Mode::Hue]->setChecked(true);
    blnNoHistory = false;
}

void frmColorPicker::LoadSettings()
{
    const PickerSettings::LoadResult loaded = PickerSettings::LoadSettings(registry().context().dataDir);
    const PickerSettings::Settings &settings = loaded.settings;
    lblOldColor->setBackColor(ColorRefToColor(settings.oldColor));
    setWidth(settings.outerWidth);
    if (settings.zoomIndex >= 0 && settings.zoomIndex < cboPercent->count()) {
        cboPercent->setCurrentIndex(settings.zoomIndex);
    } else {
        cboPercent->setCurrentIndex(-1);
        cboPercent->setEditText(PickerSettings::zoomText(1));
    }
    mnuAutoCopy->setChecked(settings.autoCopy);
    mnuAutoPaste->setChecked(settings.autoPaste);
    history = settings.history;
    showHistory();
    if (loaded.zoomPicture && !loaded.zoomPicture->isNull())
        picZoom->setPixmap(QPixmap::fromImage(*loaded.zoomPicture));
}

void frmColorPicker::takeTypedZoom()
{
    int named = PickerSettings::zoomIndexOf(cboPercent->currentText());
    // Anything else shows the selected item again. With none selected the box said "200%",
    // the factor the magnifier takes then: that item becomes the selected one.
    if (named < 0)
        named = cboPercent->currentIndex() >= 0 ? cboPercent->currentIndex() : 1;
    cboPercent->setCurrentIndex(named);
    cboPercent->setEditText(cboPercent->itemText(named));
}

PickerSettings::Settings frmColorPicker::currentSettings() const
{
    PickerSettings::Settings settings;
    settings.oldColor = state.newColor;
    // A minimised window has no outer width of its own: it is kept as the narrow one.
    settings.outerWidth = isMinimized() ? 0 : Width();
    const int zoom = cboPercent->currentIndex();
    settings.zoomIndex = zoom >= 0 && zoom < PickerSettings::ZoomItems ? zoom : -1;
    settings.autoCopy = mnuAutoCopy->isChecked();
    settings.autoPaste = mnuAutoPaste->isChecked();
    settings.history = history;
    return settings;
}
