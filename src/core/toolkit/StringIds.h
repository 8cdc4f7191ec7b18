#pragma once

// The ids of the string table, by the window that shows them. The table's rows keep these
// numbers in every language; a new message gets a new id in a range of its own.
namespace StringId {

// Main window: menus (captions and HelpContextIDs).
namespace Menu {
constexpr int File = 1, OpenRom = 2, Exit = 3;
constexpr int Edit = 4, EditActual = 5, CopyActual = 6, ClearActual = 7, ImportActual = 8,
              ExportActual = 9, EditChanged = 10, ClearChanged = 11, ImportChanged = 12,
              ExportChanged = 13;
constexpr int View = 14, LoadNextPalette = 15, LoadPreviousPalette = 16, ViewActual = 17,
              NextActualIndex = 18, PreviousActualIndex = 19, GotoActualIndex = 20,
              ViewChanged = 21, NextChangedIndex = 22, PreviousChangedIndex = 23,
              GotoChangedIndex = 24;
constexpr int Tools = 25, ColorPicker = 26, Converter = 27;
constexpr int Help = 28, Readme = 29, About = 30;
constexpr int Bookmarks = 31, AddToBookmarks = 32, Gradient = 33;
constexpr int AllPalettes = 34, OnlyActivePalette = 35;
}

// Main window: controls, prompts and messages.
namespace Main {
constexpr int LoadingOptions = 1000, LoadBySearching = 1001, LoadFromOffset = 1002,
              OffsetHex = 1003, CompressedPalette = 1004, Load = 1005, Replace = 1006,
              ActualPalette = 1007, ActualIndex = 1008, ActualEdit = 1009,
              ChangedPalette = 1010, ChangedIndex = 1011, ChangedEdit = 1012;
constexpr int NoCompressedPaletteAtOffset = 1013, CompressedPaletteNotFound = 1014,
              PaletteNotFound = 1015, NoMoreIdenticalPalettes = 1016, InvalidIndex = 1017,
              InvalidPaletteLoaded = 1018, InvalidHexNumber = 1019, ImportTitle = 1020,
              ExportTitle = 1021, IndexPrompt = 1022, Search = 1023, OpeningRom = 1024,
              EditUnrealColor = 1025, UnsafeReplace = 1026, RomNone = 1027;
}

namespace About {
constexpr int Caption = 2000, Version = 2001, Description = 2002, DescriptionText = 2003;
}

namespace Picker {
constexpr int Caption = 3000, File = 3001, Exit = 3002, Options = 3003, AutoCopy = 3004,
              AutoPaste = 3005, ClearHistory = 3006, SelectColor = 3007, History = 3008,
              HslError = 3009;
}

namespace Converter {
constexpr int Caption = 4000, Options = 4001, RgbToGba = 4002, GbaToRgb = 4003,
              Calculate = 4004, Copy = 4005;
}

namespace Bookmarks {
constexpr int Caption = 5000, ViewCaption = 5001, EditorSwitch = 5002, Offset = 5003,
              Change = 5004, AddFrame = 5005, Add = 5006, ActualOffset = 5007,
              OtherOffset = 5008, Description = 5009, Remove = 5010, RemoveAll = 5011,
              RemoveSelected = 5012, KeepOpen = 5013, Load = 5014, Exit = 5015,
              AreYouSure = 5016, EditorCaption = 5017, ViewSwitch = 5018, Refresh = 5019,
              EditFrame = 5020;
}

namespace BookmarkSearch {
constexpr int Caption = 6000;
}

namespace Gradient {
constexpr int Caption = 7000, StartingColor = 7001, EndingColor = 7002, Options = 7003,
              ColorsNumber = 7004, InsertFrom = 7005, InsertTo = 7006, DontInsert = 7007,
              Create = 7008, Reset = 7009, GradientColors = 7010, KeepOpen = 7011,
              Exit = 7012, Insert = 7013;
}

// Messages of our own (8000 on), one range per concern.
namespace Message {
constexpr int RomTooShort = 8000, CannotReadFile = 8001, CannotWriteRom = 8002,
              RomTooShortForPalette = 8003, CannotWritePaletteFile = 8004,
              BadDescription = 8005, DuplicateDescription = 8006, CannotOpenReadme = 8007,
              CannotReadPaletteFile = 8008, CannotWriteBookmarks = 8009;
}

// What a file turned out to be, and writes that failed part way.
namespace FileMessage {
constexpr int IsFolder = 8100, IsFifo = 8101, IsSocket = 8102, IsDevice = 8103,
              NotRegularFile = 8104, RomPartlyWritten = 8105, PaletteFilePartlyWritten = 8106,
              BookmarksPartlyWritten = 8107;
}

// Compressed palettes written back as streams (8200 on).
namespace Stream {
constexpr int DoesNotFit = 8200, ReadBackPutBack = 8201, ReadBackNotPutBack = 8202;
}

// Screen sampling in the colour picker.
namespace ScreenSampling {
constexpr int ScreenUnreadable = 8500;
}

// Why a palette file was refused: a line of its own under InvalidPaletteLoaded, naming the file.
namespace PaletteFile {
constexpr int NotAPalette = 8700, CountMismatch = 8701, BadValue = 8702;
}

// Opening ROMs any way, the Readme window, colours as text (8800 on).
namespace Desktop {
constexpr int RomFilter = 8800, ReadmeFind = 8801, ReadmeFindNext = 8802, ReadmeNotFound = 8803,
              ReadmeClose = 8804, RecentRoms = 8805, CopyColorsAsText = 8806,
              OffsetClamped = 8807, FileGone = 8808;
}

// Undo, redo and the status line of the main window (8600 on).
namespace Editing {
constexpr int Wrote = 8600, WroteCompressed = 8601, Found = 8602, ImportedIntoPalette = 8603,
              Undid = 8604, Redid = 8605, UndoNamed = 8606, RedoNamed = 8607, ReplaceAt = 8608,
              Copy = 8609, Clear = 8610, ImportFrom = 8611, Typing = 8612, ColourIntoBox = 8613,
              ReadOnlyRom = 8614, RomChangedSince = 8615, Loaded = 8616, LoadedCompressed = 8617,
              Exported = 8618, ImportedIntoPalettes = 8619, Opened = 8620, Undo = 8621, Redo = 8622,
              ColoursIntoBoxes = 8623, Paste = 8624;
}

// The main window's status line for Copy and Clear, and the import list's type of every palette
// file (8960 on).
namespace MainStatus {
constexpr int AllPaletteFiles = 8960, CopiedPalette = 8961, CopiedAllPalettes = 8962,
              ClearedActual = 8963, ClearedAllActual = 8964, ClearedChanged = 8965,
              ClearedAllChanged = 8966, CopiedAsText = 8967, ClearedActualGrid = 8968,
              ClearedChangedGrid = 8969;
}

// Tooltips of the colour picker's controls (8920 on) and of the gradient window's (8940 on).
namespace PickerTips {
constexpr int Hue = 8920, Saturation = 8921, Brightness = 8922, Red = 8923, Green = 8924, Blue = 8925,
              Complementary = 8926, Less = 8927, More = 8928, Eyedropper = 8929, Magnifier = 8930,
              Zoom = 8931, NewColor = 8932, OldColor = 8933, HistoryColor = 8934, HexColor = 8935,
              GbaColor = 8936, Coords = 8937, ThinBox = 8938;
}

namespace GradientTips {
constexpr int StartingCode = 8940, StartingSwatch = 8941, EndingCode = 8942, EndingSwatch = 8943,
              ColorNumber = 8944, From = 8945, To = 8946, DontInsert = 8947, Create = 8948,
              Reset = 8949, KeepOpen = 8950, Insert = 8951, Exit = 8952, Results = 8953;
}

// The tile view, the pictures it writes and the indexed PNG the imports read (9100 on).
namespace Tiles {
constexpr int NotIndexed = 9100, DamagedPicture = 9101, MenuTiles = 9102, Caption = 9103,
              Offset = 9104, Layout = 9105, Raw = 9106, Stream = 9107, Depth = 9108, Bpp4 = 9109,
              Bpp8 = 9110, Width = 9111, Zoom = 9112, Palette = 9113, ChangedOnScreen = 9114,
              ActualOnScreen = 9115, BankPalette = 9116, TransparentZero = 9117,
              PreviousStream = 9118, NextStream = 9119, ExportPng = 9120, RawStatus = 9121,
              StreamStatus = 9122, NoStream = 9123, RawPixel = 9124, StreamPixel = 9125,
              NoRom = 9126, NoFurtherStream = 9127, PngFilter = 9128, CannotWritePicture = 9129,
              PicturePartlyWritten = 9130, NothingToExport = 9131, ExportedTiles = 9132;
}

// What Replace refuses to write into, and what a failed write left in the ROM (8900 on).
namespace Replace {
constexpr int OtherStream = 8900, Undecodable = 8901, WriteUnchecked = 8902, NotReadBackPutBack = 8903,
              NotReadBackNotPutBack = 8904, StateUnchecked = 8905, DamagedFrom = 8906;
}

// Find All, the colour-set search and the picture window (9000 on).
namespace Find {
constexpr int FindAll = 9000, FromPicture = 9001, ResultsCaption = 9002, Offset = 9003, Layout = 9004,
              Colours = 9005, Matched = 9006, Raw = 9007, Lz77 = 9008, LiteralRecord = 9009, Copy = 9010,
              SaveCsv = 9011, Cancel = 9012, Scanned = 9013, Found = 9014, Cancelled = 9015, CsvFilter = 9016,
              CannotWriteList = 9017, PictureCaption = 9018, OpenPicture = 9019, Zoom = 9020, Tolerance = 9021,
              Exact = 9022, WithinOne = 9023, WithinTwo = 9024, ColoursNeeded = 9025, Find = 9026,
              MostFrequentTicked = 9027, PictureHint = 9028, NotAPicture = 9029, NoPictureOnClipboard = 9030,
              OpenRomFirst = 9031, PictureFilter = 9032, TickColours = 9033, CannotReadRom = 9034,
              SetSummary = 9035, FindAllSummary = 9036, Load = 9037, Pixels = 9038, Searching = 9039,
              OtherRom = 9040;
}

}

// The command line (9200 on): its words refused, and what it refused to do.
namespace StringId::CommandLine {
constexpr int NoCommand = 9200, UnknownCommand = 9201, UnknownOption = 9202, OptionNeedsValue = 9203,
              FlagTakesNoValue = 9204, BadChoice = 9205, MissingArgument = 9206, ExtraArgument = 9207,
              BadOffset = 9208, BadColour = 9209, BadNumber = 9210, NoPaletteThere = 9211,
              ReadOnlyRefused = 9212, ColoursOrFile = 9213, ColourCount = 9214, FileColourCount = 9215,
              NotAPack = 9216, PackEntry = 9217, Overlap = 9218, PutBack = 9219, NotPutBack = 9220,
              NoStreams = 9222, NoBookmarks = 9223, CannotCopy = 9224,
              PackMissingKey = 9225, PackColoursOrFile = 9226, PackNoPalettes = 9227, BankCut = 9228,
              HelpHint = 9229, NotJson = 9230, Unsafe = 9231;
}
