#include "panels/work_dlg.h"

#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kTextRefreshFontHeight = 17;
constexpr int kFontRefreshFontHeight = 18;

}  // namespace

CWorkDlg::CWorkDlg(CMagExp& magExp, COhSExp& ohsExp, CRememberedSettings& remembered,
                   std::string progDir, CEditModeAbs& owner, QWidget* parent)
    : CMyBaseDlg(Kind::ChildPage, parent),
      magPage_(std::make_unique<CExpMSDlg>(magExp, remembered, std::move(progDir), owner, this)),
      ohsPage_(std::make_unique<CExpOhSDlg>(ohsExp, owner, this)) {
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
    magPage_->show();
    // Never shown, but made and laid out like the shown one, so it follows every code.
    ohsPage_->InitDialog();
}

}  // namespace quorvel
