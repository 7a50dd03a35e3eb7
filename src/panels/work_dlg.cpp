#include "panels/work_dlg.h"

#include <algorithm>

#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "platform/serial_port_list.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kTextRefreshFontHeight = 17;
constexpr int kFontRefreshFontHeight = 18;

// The ports the overhead stirrer may use: those a scan would try, without the one the
// magnetic stirrer holds.
std::vector<std::string> OverheadPorts(const CMagExp& mag, const COhSExp& ohs) {
    std::vector<std::string> ports = ohs.listPorts ? ohs.listPorts() : ListSerialPorts();
    if (mag.IsPortOpen()) std::erase(ports, mag.portName);
    return ports;
}

}  // namespace

CWorkDlg::CWorkDlg(CStationInstruments& instruments, CRememberedSettings& remembered,
                   std::string configDir, QWidget* parent)
    : CMyBaseDlg(Kind::ChildPage, parent),
      magPage_(std::make_unique<CExpMSDlg>(instruments.MagController(), instruments.MagExp(),
                                           remembered, configDir, this)),
      ohsPage_(
          std::make_unique<CExpOhSDlg>(instruments.OhsController(), instruments.OhsExp(), this)) {
    const CMagExp& mag = instruments.MagExp();
    const COhSExp& ohs = instruments.OhsExp();
    ohsPage_->HostedPanel().SetLinkSetup(
        {[&mag, &ohs] { return OverheadPorts(mag, ohs); }, std::move(configDir)});
    magPage_->hide();
    ohsPage_->hide();
}

CWorkDlg::~CWorkDlg() {
    ohsPage_.reset();
    magPage_.reset();
}

int CWorkDlg::SetEditMode(int code, bool redraw) {
    if (code == code_) return 1;
    code_ = code;
    magPage_->SetEditMode(code, redraw);
    ohsPage_->SetEditMode(code, redraw);
    return code == 0 ? 2 : 0;
}

void CWorkDlg::RefreshTexts() {
    SetPagesFont(kTextRefreshFontHeight);
    magPage_->RefreshTexts(kTextRefreshFontHeight);
    ohsPage_->RefreshTexts(kTextRefreshFontHeight);
}

void CWorkDlg::RefreshFonts() {
    SetPagesFont(kFontRefreshFontHeight);
    magPage_->RefreshFonts(kFontRefreshFontHeight);
    ohsPage_->RefreshFonts(kFontRefreshFontHeight);
}

void CWorkDlg::SetPagesFont(int fontHeight) {
    SetFont(g_FontFace, ScaleXY(fontHeight), 400);
}

void CWorkDlg::PrepareData() {
    frameFlag = 0;
    frameWidth = 0;
}

void CWorkDlg::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    for (QWidget* page : std::initializer_list<QWidget*>{magPage_.get(), ohsPage_.get()}) {
        page->setGeometry(rect());
    }
    AddExcluded(rect());
    ComputeRegion();
}

void CWorkDlg::ShowChildren() {
    // Both are made and laid out now; the magnetic page is shown first.
    magPage_->InitDialog();
    ohsPage_->InitDialog();
    ShowInstrument(kMagnetic);
}

void CWorkDlg::AttachTabs(CMyBt& magTab, CMyBt& ohsTab) {
    magPage_->tabButton = &magTab;
    ohsPage_->tabButton = &ohsTab;
}

void CWorkDlg::ShowInstrument(int instrument) {
    if (instrument == shown_ || (instrument != kMagnetic && instrument != kOverhead)) return;
    shown_ = instrument;
    CExpPage* const pages[2] = {magPage_.get(), ohsPage_.get()};
    for (int i = 0; i < 2; ++i) {
        pages[i]->ShowTabPressed(i == instrument);
        pages[i]->setVisible(i == instrument);
    }
    if (instrument == kOverhead) ohsPage_->HostedPanel().RefreshPorts();
}

}  // namespace quorvel
