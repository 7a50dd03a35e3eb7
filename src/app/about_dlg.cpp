/*
 * Builds the About page: eight caption and value rows, a button that opens the log folder, and the
 * licence list, placed at fixed design coordinates. The facts come from the gather callback,
 * called in PrepareData and again in Refresh, which showEvent runs each time the page appears. The
 * two instrument rows may hold several lines, so LayoutChildren measures them and moves everything
 * below further down.
 */
#include "app/about_dlg.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "app/open_folder.h"
#include "widgets/lang_text.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

// Text ids passed to LangText for the current language.
constexpr int kVersionText = 258;
constexpr int kQtText = 259;
constexpr int kMagneticText = 270;
constexpr int kOverheadText = 271;
constexpr int kProgramDirText = 263;
constexpr int kLogDirText = 264;
constexpr int kSettingsText = 265;
constexpr int kJournalDirText = 289;
constexpr int kOpenLogsText = 266;
constexpr int kLicencesText = 267;

// The components the program runs with and their licences; names are not translated.
const char kComponentLicences[] =
    "Qt 6 (Qt Base, Qt D-Bus): GNU LGPL version 3\n"
    "WenQuanYi Micro Hei font: Apache License 2.0 or GNU GPL version 3\n"
    "DejaVu fonts: Bitstream Vera and Arev font licences (free)\n"
    "Liberation fonts 2: SIL Open Font License 1.1\n"
    "C++ standard library (GNU libstdc++): GNU GPL version 3 with the GCC Runtime Library "
    "Exception";

// Design units, as used by PlaceChild. TextHeight converts measured pixels into these units.
constexpr int kLeft = 60;
constexpr int kLabelWidth = 340;
constexpr int kValueWidth = 1440;
constexpr int kTop = 40;
constexpr int kRowHeight = 52;
// The instrument rows: a line each.
constexpr int kInstrumentRows[] = {2, 3};
constexpr int kInstrumentFormat = kTextLeft | kTextWordBreak | kTextEditControl;

bool IsInstrumentRow(int row) {
    return row == kInstrumentRows[0] || row == kInstrumentRows[1];
}

}  // namespace

CAboutDlg::CAboutDlg(std::function<CAboutInfo()> gather, QWidget* parent)
    : CMyBaseDlg(Kind::ChildPage, parent), gather_(std::move(gather)) {}

void CAboutDlg::PrepareData() {
    frameFlag = 0;
    frameWidth = 0;
    if (gather_) info_ = gather_();
}

void CAboutDlg::CreateChildren() {
    openLogs_.Create(this, kOpenLogFolder);
    CBtLook look = openLogs_.Look();
    look.background = backgroundColor.rgb();  // behind the rounded corners
    openLogs_.SetLook(look);
    const int single = kTextLeft | kTextVCenter | kTextSingleLine | kTextEndEllipsis;
    for (int i = 0; i < kRows; ++i) {
        captions_[i].Create(this, kFirstCaption + i);
        // Value ids are the caption id plus 10. Row 0 has 2310 and 2320, and row 7's value 2327
        // stays below kLicencesCaption 2330.
        values_[i].Create(this, kFirstCaption + 10 + i);
        StyleLabel(captions_[i], single);
        // Instrument values wrap instead of being cut to one line with an ellipsis.
        StyleLabel(values_[i], IsInstrumentRow(i) ? kInstrumentFormat : single);
    }
    licencesCaption_.Create(this, kLicencesCaption);
    licences_.Create(this, kLicenceList);
    StyleLabel(licencesCaption_, single);
    StyleLabel(licences_, kTextLeft | kTextWordBreak);
}

void CAboutDlg::StyleLabel(CMySt& label, int format) {
    CStLook look;
    look.singleLine = (format & kTextSingleLine) != 0;
    look.textFormat = format;
    label.SetLook(look);
}

void CAboutDlg::SetDlgFont() {
    CMyBaseDlg::SetDlgFont();
    SetFont(g_FontFace, ScaleXY(22), 400);
    openLogs_.SetFont(g_FontFace, ScaleXY(20), 400);
    for (CMySt* label : {&licencesCaption_, &licences_})
        label->SetFont(g_FontFace, ScaleXY(22), 400);
    for (int i = 0; i < kRows; ++i) {
        for (CMySt* label : {&captions_[i], &values_[i]}) {
            label->SetFont(g_FontFace, ScaleXY(22), 400);
            label->SetTextColor(TextColor());
        }
    }
    licencesCaption_.SetTextColor(TextColor());
    licences_.SetTextColor(TextColor());
}

void CAboutDlg::RefreshFonts() {
    SetDlgFont();
    LayoutChildren();
}

// The design height of a row's text: an instrument row has a line for each instrument.
int CAboutDlg::TextHeight(int row) const {
    const QFont& font = values_[row].Font();
    const int height =
        IsInstrumentRow(row)
            ? MeasureFormattedText(font, ScaleX(kValueWidth), Rows()[row].second, kInstrumentFormat)
                  .height()
            : QFontMetrics(font).height();
    // Pixels divided by the vertical scale give design units, e.g. 66 px at scale 1.5 gives 44. A
    // scale of zero or less falls back to one row height.
    return g_ScaleY > 0 ? static_cast<int>(std::lround(height / g_ScaleY)) : kRowHeight;
}

void CAboutDlg::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    int y = kTop;
    for (int i = 0; i < kRows; ++i) {
        PlaceChild(&captions_[i], kLeft, y, kLabelWidth - 20, kRowHeight);
        if (!IsInstrumentRow(i)) {
            PlaceChild(&values_[i], kLeft + kLabelWidth, y, kValueWidth, kRowHeight);
            y += kRowHeight;
            continue;
        }
        // The lines from the top, the first level with the caption.
        const int text = TextHeight(i);
        // Row 0's single-line height stands for one line, to centre the first instrument line
        // against its caption.
        const int line = TextHeight(0);
        const int margin = std::max(0, (kRowHeight - line) / 2);
        PlaceChild(&values_[i], kLeft + kLabelWidth, y + margin, kValueWidth, text + margin);
        y += std::max(kRowHeight, text + 2 * margin);
    }
    // The button sits under the last row, and the licences start two row heights below it.
    PlaceChild(&openLogs_, kLeft + kLabelWidth, y, 300, 48);
    const int licencesTop = y + kRowHeight * 2;
    PlaceChild(&licencesCaption_, kLeft, licencesTop, kLabelWidth - 20, kRowHeight);
    PlaceChild(&licences_, kLeft + kLabelWidth, licencesTop + 12, kValueWidth, 320);
    ComputeRegion();
}

void CAboutDlg::SetTexts() {
    openLogs_.SetText(LangText(kOpenLogsText));
    const auto rows = Rows();
    for (int i = 0; i < kRows; ++i) {
        captions_[i].SetText(rows[i].first);
        values_[i].SetText(rows[i].second);
        // A reader that lands on a value alone still hears what it is.
        values_[i].setAccessibleDescription(rows[i].first);
    }
    licencesCaption_.SetText(LangText(kLicencesText));
    licences_.SetText(QString::fromUtf8(kComponentLicences));
}

void CAboutDlg::ShowChildren() {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->show();
}

void CAboutDlg::Refresh() {
    if (gather_) info_ = gather_();
    SetDlgFont();  // the face follows the language
    SetTexts();
    // Layout waits until IsInitialized is true. After that, it is redone because the instrument
    // rows' heights depend on the texts just set.
    if (IsInitialized()) LayoutChildren();  // as many lines as instruments
    InvalidateBackground();
}

void CAboutDlg::showEvent(QShowEvent* event) {
    CMyBaseDlg::showEvent(event);
    // Gathering on every show keeps the page current when it opens.
    Refresh();
}

void CAboutDlg::OnCommand(int id) {
    // Uses the log folder from the last gather.
    if (id == kOpenLogFolder) OpenFolder(info_.logDir.toStdString());
}

std::array<std::pair<QString, QString>, CAboutDlg::kRows> CAboutDlg::Rows() const {
    // The order must match kInstrumentRows: entries 2 and 3 are the instrument texts.
    return {{{LangText(kVersionText), info_.program},
             {LangText(kQtText), info_.qtVersion},
             {LangText(kMagneticText), info_.instrument},
             {LangText(kOverheadText), info_.overhead},
             {LangText(kProgramDirText), info_.programDir},
             {LangText(kLogDirText), info_.logDir},
             {LangText(kJournalDirText), info_.journalDir},
             {LangText(kSettingsText), info_.settingsFile}}};
}

}  // namespace quorvel
