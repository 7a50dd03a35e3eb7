#include "app/about_dlg.h"

#include "app/open_folder.h"

#include <QPainter>

#include "widgets/lang_text.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kVersionText = 258;
constexpr int kQtText = 259;
constexpr int kMagneticText = 270;
constexpr int kOverheadText = 271;
constexpr int kProgramDirText = 263;
constexpr int kLogDirText = 264;
constexpr int kSettingsText = 265;
constexpr int kOpenLogsText = 266;
constexpr int kLicencesText = 267;

// The components the program runs with and their licences; names are not translated.
const char kLicences[] =
    "Qt 6 (Qt Base, Qt D-Bus): GNU LGPL version 3\n"
    "WenQuanYi Micro Hei font: Apache License 2.0 or GNU GPL version 3\n"
    "DejaVu fonts: Bitstream Vera and Arev font licences (free)\n"
    "Liberation fonts 2: SIL Open Font License 1.1\n"
    "C++ standard library (GNU libstdc++): GNU GPL version 3 with the GCC Runtime Library "
    "Exception";

constexpr int kLeft = 60;
constexpr int kLabelWidth = 340;
constexpr int kValueWidth = 1440;
constexpr int kTop = 40;
constexpr int kRowHeight = 52;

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
}

void CAboutDlg::SetDlgFont() {
    CMyBaseDlg::SetDlgFont();
    SetFont(g_FontFace, ScaleXY(22), 400);
    openLogs_.SetFont(g_FontFace, ScaleXY(20), 400);
}

void CAboutDlg::RefreshFonts() {
    SetDlgFont();
    LayoutChildren();
}

void CAboutDlg::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    PlaceChild(&openLogs_, kLeft + kLabelWidth, kTop + kRowHeight * 7, 300, 48);
    ComputeRegion();
}

void CAboutDlg::SetTexts() {
    openLogs_.SetText(LangText(kOpenLogsText));
}

void CAboutDlg::ShowChildren() {
    openLogs_.show();
}

void CAboutDlg::Refresh() {
    if (gather_) info_ = gather_();
    SetDlgFont();  // the face follows the language
    SetTexts();
    InvalidateBackground();
}

void CAboutDlg::showEvent(QShowEvent* event) {
    CMyBaseDlg::showEvent(event);
    Refresh();
}

void CAboutDlg::OnCommand(int id) {
    if (id == kOpenLogFolder) OpenFolder(info_.logDir.toStdString());
}

std::vector<std::pair<QString, QString>> CAboutDlg::Rows() const {
    return {
        {LangText(kVersionText), info_.program},       {LangText(kQtText), info_.qtVersion},
        {LangText(kMagneticText), info_.instrument},   {LangText(kOverheadText), info_.overhead},
        {LangText(kProgramDirText), info_.programDir}, {LangText(kLogDirText), info_.logDir},
        {LangText(kSettingsText), info_.settingsFile}};
}

void CAboutDlg::DrawBackground(QPainter& painter) {
    const int single = kTextVCenter | kTextSingleLine | kTextEndEllipsis;
    int y = kTop;
    for (const auto& [label, value] : Rows()) {
        DrawFormattedText(painter, ScaleRect(kLeft, y, kLabelWidth - 20, kRowHeight), label,
                          kTextLeft | single);
        DrawFormattedText(painter, ScaleRect(kLeft + kLabelWidth, y, kValueWidth, kRowHeight),
                          value, kTextLeft | single);
        y += kRowHeight;
    }
    y = kTop + kRowHeight * 9;
    DrawFormattedText(painter, ScaleRect(kLeft, y, kLabelWidth - 20, kRowHeight),
                      LangText(kLicencesText), kTextLeft | single);
    DrawFormattedText(painter, ScaleRect(kLeft + kLabelWidth, y + 12, kValueWidth, 320),
                      QString::fromUtf8(kLicences), kTextLeft | kTextWordBreak);
}

}  // namespace quorvel
