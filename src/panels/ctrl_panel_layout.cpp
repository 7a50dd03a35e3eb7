// The controls both panels share: creation, look, places and texts.
#include <QPainter>

#include "charts/crv_panel_setup.h"
#include "engine/control/instrument_controller.h"
#include "engine/experiment/exp_runs.h"
#include "language/text_ids.h"
#include "panels/ctrl_panel.h"
#include "panels/panel_caption.h"
#include "panels/panel_layout.h"
#include "widgets/lang_text.h"
#include "widgets/picture.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

// Builds, fonts, styles, places and labels the controls that every control panel has in common:
// the connection strip, the function rows' read-outs, the run buttons, the step program list with
// its buttons, and the two live curves with their line checks. CreateSharedControls must run
// first, since the font, style and place steps work on controls it has created. Places are given
// in design units inside three group boxes that DrawSharedBackground paints together with the
// shared captions. SetCaptionTexts is the single source of visible and accessible texts, and
// RefreshTexts reruns it after a language switch. AllButtons gathers the plain buttons so that
// fonts and looks are applied to them in one loop.
constexpr int kExportButtonText = 11;
constexpr int kModelCaption = 12;
constexpr int kPortCaption = 13;
constexpr int kConnectText = 272;
constexpr int kDisconnectText = 273;
constexpr int kNameCaption = 510;
constexpr int kForgetText = 511;
// The connection strip's rows beside the picture: name, model, port.
constexpr int kNameRow = 16;
// Rows are 52 design units apart, and each caption sits in a right-aligned box that ends at x 360,
// just left of its field at x 370.
constexpr int kModelRow = 68;
constexpr int kPortRow = 120;
// Text ids of the four line checks, in the same order as lineChecks_ and kLineColours.
constexpr int kLineTexts[4] = {156, 157, 158, 159};
// Text ids of the add, delete, save and open buttons, in that order.
constexpr int kListButtonTexts[4] = {34, 35, 36, 37};
// The remote control line fits between the connection strip and the headers below it.
constexpr int kRemoteFontHeight = 16;
constexpr QRgb kGroupFill = qRgb(0xF8, 0xFA, 0xFC);
// Lines 0 are the set values, lines 1 the actual values.
constexpr QRgb kLineColours[4] = {qRgb(20, 140, 210), qRgb(255, 193, 95), qRgb(20, 140, 210),
                                  qRgb(255, 193, 95)};

// Design rectangles of the three groups: instrument and manual functions, step program,
// live curves.
constexpr QRect kManualBox(16, 8, 808, 466);
// All three boxes end at y 950: 8 + 466 leaves a gap of 4 above 478, and 478 + 472 = 950, matching
// 8 + 942.
constexpr QRect kProgramBox(16, 478, 808, 472);
// Starts at x 836, 12 units right of the manual box's right edge at 16 + 808 = 824.
constexpr QRect kCurvesBox(836, 8, 1068, 942);

// Captions both panels paint: instrument, column heads, speed and timer rows, group titles.
constexpr CPanelCaption kSharedCaptions[] = {
    {kNameCaption, {236, kNameRow, 124, kRowHeight}, kTextRight},
    {12, {236, kModelRow, 124, kRowHeight}, kTextRight},
    {13, {236, kPortRow, 124, kRowHeight}, kTextRight},
    {15, {kNameX, kSpeedRow, 160, kRowHeight}, kTextLeft},
    {17, {kNameX, kTimerRow, 160, kRowHeight}, kTextLeft},
    {18, {kSetX, 212, 190, 34}, kTextLeft},
    {19, {kActualX, 212, 150, 34}, kTextLeft},
    {20, {kUnitX, kSpeedRow, 70, kRowHeight}, kTextLeft},
    {24, {266, kTimerRow, 26, kRowHeight}, kTextLeft},
    {25, {358, kTimerRow, 44, kRowHeight}, kTextLeft},
    {26, {462, kTimerRow, 26, kRowHeight}, kTextLeft},
    {27, {550, kTimerRow, 60, kRowHeight}, kTextLeft},
    {28, {20, 170, 800, 40}, kTextCenter},
    {29, {34, 484, 400, 40}, kTextLeft},
    {38, {870, 16, 400, kRowHeight}, kTextLeft},
};

// Label and title fonts are both scaled from a design height of 20 and sized in pixels.
void SetCrvFonts(CGeneCrv& view) {
    view.SetLabelFont(g_FontFace, ScaleXY(20), 400, CFontSet::kUnitPixels);
    view.SetTitleFont(g_FontFace, ScaleXY(20), 400, CFontSet::kUnitPixels);
}

// A rounded dark plate with white, centred text; its corners take the group fill, so they match
// the box behind them.
void StyleReadout(CMySt& readout) {
    CStLook look;
    look.textFormat = kTextCenter | kTextVCenter;
    look.roundedBackground = true;
    look.cornerColor = kGroupFill;
    look.roundedFill = 0xFF1F3B5C;
    look.cornerRadius = 6;
    readout.SetLook(look);
    readout.SetTextColor(Qt::white);
}

// Checked and unchecked texts share the line's colour, so the label keeps naming its curve line in
// either state; each check starts checked.
void StyleLineCheck(CMyCheckBt& check, QRgb colour) {
    CCheckLook look;
    look.pictureMode = true;
    look.pictureBoxWidth = 28;
    look.textLeftOffset = 6;
    look.uncheckedText = colour;
    look.checkedText = colour;
    check.SetLook(look);
    check.SetPicture(PicturePath(QStringLiteral("CheckBox.png")), 4);
    check.SetChecked(true, false);
}

}  // namespace

// Callers that pass one argument get the header's default design height; the read-outs and the
// remote line pass their own.
void SetControlFont(CFontSet& control, int designHeight) {
    control.SetFont(g_FontFace, ScaleXY(designHeight), 400);
}

// Starts from the button's current look and changes only the background, to the group fill.
void StyleButton(CMyBt& button) {
    CBtLook look = button.Look();
    look.background = kGroupFill;
    button.SetLook(look);
}

// Keeps the field's look and adds 10 scaled units of inner space on the left and on the right.
void StyleField(CMyEd& field) {
    CEdLook look = field.Look();
    look.insetLeft = ScaleX(10);
    look.insetRight = ScaleX(10);
    field.SetLook(look);
}

// A tag of 0 turns off the set notification (the port selector is styled so); any other tag is
// sent as the notification id, and the list only drops down.
void StyleSelector(CMyCb& selector, int tag) {
    StyleField(selector);
    CEdSwitches switches = selector.Switches();
    switches.notifySet = tag != 0;
    switches.notifyId = tag;
    selector.SetSwitches(switches);
    selector.SetDropDownOnly(true);
}

void CCtrlPanel::CreateSharedControls() {
    // These three are made children of the panel and stay hidden until ShowSharedControls shows
    // the panel's direct children.
    for (QWidget* child : std::initializer_list<QWidget*>{&speedCrv_, &secondCrv_, &list_}) {
        child->setParent(this);
        child->hide();
    }
    hidden_.Create(this, kHiddenLabel);
    portSelector_.Create(this, kPortSelector);
    linkButton_.Create(this, kLinkButton);
    name_.Create(this, kNameField);
    forget_.Create(this, kForgetButton);
    picture_.Create(this, kPictureLabel);
    speedReadout_.Create(this, kSpeedReadout);
    secondReadout_.Create(this, kSecondReadout);
    hoursReadout_.Create(this, kHoursReadout);
    minutesReadout_.Create(this, kMinutesReadout);
    // The ids are listed in IndexOf order, so each run kind is created with the id at its own
    // index.
    const int runIds[kRunKindCount] = {kSpeedRun, kSecondRun, kTimerRun, kRecordRun, kProgramRun};
    for (const CRunKind kind : kRunKinds)
        RunButton(kind).Create(this, runIds[IndexOf(kind)]);
    export_.Create(this, kExport);
    addRow_.Create(this, kAddRow);
    deleteRows_.Create(this, kDeleteRows);
    save_.Create(this, kSaveProgram);
    open_.Create(this, kOpenProgram);
    for (int i = 0; i < 4; ++i)
        lineChecks_[i].Create(this, kSpeedLine0 + i);
    model_.Create(this, kModelSelector);
    // The progress line reads the list and works out the plan from the list's cells through the
    // lambda, each time it needs one, timed by the controller's clock.
    progress_.Create(
        this, kProgressLine, list_, [this] { return Family().PlanOf(ListCells()); },
        controller_.Clock());
    alarmBar_.Create(this, controller_);
    remote_.Create(this);
}

void CCtrlPanel::ApplySharedFonts() {
    for (CMyBt* button : AllButtons())
        SetControlFont(*button);
    for (CMyCheckBt& check : lineChecks_)
        SetControlFont(check);
    SetControlFont(model_);
    SetControlFont(speed_);
    SetControlFont(portSelector_);
    SetControlFont(linkButton_);
    SetControlFont(name_);
    SetControlFont(forget_);
    SetControlFont(progress_.Line());
    SetControlFont(alarmBar_.Text());
    // The remote line uses its own smaller height so it fits above the headers.
    SetControlFont(remote_.Text(), kRemoteFontHeight);
    for (CMySt* readout : {&speedReadout_, &secondReadout_, &hoursReadout_, &minutesReadout_}) {
        SetControlFont(*readout, kReadoutFontHeight);
    }
    for (CGeneCrv* view : {&speedCrv_, &secondCrv_})
        SetCrvFonts(*view);
    list_.SetFont(g_FontFace, ScaleXY(kPanelFontHeight), 400);
    list_.SetHeaderFont(g_FontFace, ScaleXY(kPanelFontHeight), 600);
    list_.SetHeaderHeight(ScaleY(36));
    list_.StyleEditors();
}

void CCtrlPanel::StyleSharedControls() {
    // Both curves share the family's time span; the second curve's kind comes from SecondCrvKind,
    // so each panel picks what it plots.
    const int span = Family().Runs().CrvTimeSpan;
    SetUpPanelCrv(speedCrv_, CrvPanelView::Speed, span);
    SetUpPanelCrv(secondCrv_, SecondCrvKind(), span);
    for (CMyBt* button : AllButtons())
        StyleButton(*button);
    for (int i = 0; i < 4; ++i)
        StyleLineCheck(lineChecks_[i], kLineColours[i]);
    for (CMySt* readout : {&speedReadout_, &secondReadout_, &hoursReadout_, &minutesReadout_}) {
        StyleReadout(*readout);
    }
    StyleSelector(model_, ModelTag());
    StyleField(speed_);
    // The port selector sends no set notification, because its tag is 0.
    StyleSelector(portSelector_, 0);
    StyleButton(linkButton_);
    StyleField(name_);
    StyleButton(forget_);
    progress_.Style();
    alarmBar_.Style();
    remote_.Style();
}

void CCtrlPanel::PlaceSharedControls() {
    PlaceChild(&picture_, 30, 16, 196, 146);
    PlaceChild(&name_, 370, kNameRow, 300, kRowHeight);
    PlaceChild(&model_, 370, kModelRow, 300, kRowHeight);
    PlaceChild(&forget_, 680, kModelRow, 130, kRowHeight);
    PlaceChild(&portSelector_, 370, kPortRow, 300, kRowHeight);
    PlaceChild(&linkButton_, 680, kPortRow, 130, kRowHeight);
    // The remote control line sits 10 units below the port row, which ends at y 120 + kRowHeight.
    PlaceChild(&remote_.Text(), 236, 172, 574, 28);
    PlaceChild(&RunButton(CRunKind::kRecord), 1524, 16, 176, 44);
    PlaceChild(&export_, 1712, 16, 176, 44);
    PlaceChild(&RunButton(CRunKind::kProgram), 636, 482, 174, 44);
    PlaceChild(&progress_.Line(), 34, 530, 772, 34);
    PlaceChild(&alarmBar_.Text(), 850, 16, 524, 44);
    PlaceChild(&alarmBar_.AcknowledgeButton(), 1382, 16, 134, 44);
    PlaceChild(&list_, 28, 566, 784, 318);
    CMyBt* listButtons[4] = {&addRow_, &deleteRows_, &save_, &open_};
    // x = 28 + 198 * i gives 28, 226, 424 and 622; at width 190 the last one ends at 812, the
    // list's right edge (28 + 784).
    for (int i = 0; i < 4; ++i)
        PlaceChild(listButtons[i], 28 + 198 * i, 894, 190, 44);
    PlaceChild(&speedCrv_, 850, 68, 1040, 388);
    PlaceChild(&secondCrv_, 850, 508, 1040, 384);
    for (int i = 0; i < 4; ++i) {
        // Checks 0 and 1 sit at y 462 under the first curve, which ends at 68 + 388 = 456; checks
        // 2 and 3 sit at y 900 under the second, which ends at 508 + 384 = 892. x alternates
        // between 870 and 1170.
        PlaceChild(&lineChecks_[i], 870 + 300 * (i % 2), i < 2 ? 462 : 900, 290, 40);
    }
}

// The second function row's y is given by the caller, because panels place that row differently;
// the speed and timer rows are fixed.
void CCtrlPanel::PlaceFunctionRows(int secondRow) {
    PlaceChild(&speed_, kSetX, kSpeedRow, 190, kRowHeight);
    PlaceChild(&hours_, kSetX, kTimerRow, 64, kRowHeight);
    PlaceChild(&minutes_, 292, kTimerRow, 64, kRowHeight);
    PlaceChild(&speedReadout_, kActualX, kSpeedRow, 150, kRowHeight);
    PlaceChild(&secondReadout_, kActualX, secondRow, 150, kRowHeight);
    PlaceChild(&hoursReadout_, kActualX, kTimerRow, 56, kRowHeight);
    PlaceChild(&minutesReadout_, 488, kTimerRow, 60, kRowHeight);
    PlaceChild(&RunButton(CRunKind::kSpeed), kButtonX, kSpeedRow, 174, kRowHeight);
    PlaceChild(&RunButton(CRunKind::kTemp), kButtonX, secondRow, 174, kRowHeight);
    PlaceChild(&RunButton(CRunKind::kTimer), kButtonX, kTimerRow, 174, kRowHeight);
}

// The captions are painted into the background, not held by widgets, so changing their texts needs
// the background redrawn.
void CCtrlPanel::DrawSharedBackground(QPainter& painter) {
    for (const QRect& box : {kManualBox, kProgramBox, kCurvesBox})
        DrawGroupBox(painter, box);
    DrawPanelCaptions(painter, kSharedCaptions);
}

void CCtrlPanel::SetSharedTexts() {
    SetCaptionTexts();
    // Until the instrument reports values, each read-out shows the no-value text.
    for (CMySt* readout : {&speedReadout_, &secondReadout_, &hoursReadout_, &minutesReadout_}) {
        readout->SetText(LangText(kTextNoValue));
    }
}

void CCtrlPanel::SetCaptionTexts() {
    // Each run button gets the start and stop captions that the family's info holds for its kind.
    for (const CRunKind kind : kRunKinds) {
        const CFunctionTexts& texts = Family().Info().TextsOf(kind);
        RunButton(kind).SetCaptions(LangText(texts.startCaption), LangText(texts.stopCaption));
    }
    export_.SetText(LangText(kExportButtonText));
    CMyBt* listButtons[4] = {&addRow_, &deleteRows_, &save_, &open_};
    for (int i = 0; i < 4; ++i)
        listButtons[i]->SetText(LangText(kListButtonTexts[i]));
    for (int i = 0; i < 4; ++i)
        lineChecks_[i].SetText(LangText(kLineTexts[i]));
    // Fields and read-outs have no caption of their own: they are named after what they hold.
    speed_.setAccessibleName(LangText(kLineTexts[0]));
    speedReadout_.setAccessibleDescription(LangText(kLineTexts[1]));
    model_.setAccessibleName(LangText(kModelCaption));
    // Hours and minutes fields are named by joining the timer row caption with their unit
    // captions, and the read-outs use the actual-value header the same way.
    hours_.setAccessibleName(LangText(17) + QLatin1Char(' ') + LangText(24));
    minutes_.setAccessibleName(LangText(17) + QLatin1Char(' ') + LangText(25));
    hoursReadout_.setAccessibleDescription(LangText(19) + QLatin1Char(' ') + LangText(26));
    minutesReadout_.setAccessibleDescription(LangText(19) + QLatin1Char(' ') + LangText(27));
    portSelector_.setAccessibleName(LangText(kPortCaption));
    // The link button, like the run buttons, gets one caption for each of its two modes.
    linkButton_.SetCaptions(LangText(kConnectText), LangText(kDisconnectText));
    name_.setAccessibleName(LangText(kNameCaption));
    forget_.SetText(LangText(kForgetText));
    // The progress line, alarm bar and remote line rebuild their own texts as the last step.
    progress_.Refresh();
    alarmBar_.Refresh();
    remote_.Refresh();
}

QStringList CCtrlPanel::ModelItems() const {
    QStringList items;
    // One item per id, in ModelItemTexts order, so an item's index stays tied to its model across
    // languages.
    for (const int id : ModelItemTexts())
        items << LangText(id);
    return items;
}

void CCtrlPanel::RefreshTexts() {
    SetDlgFont();
    // Relabelled from the list the items were made from, so each keeps its model.
    const int chosen = model_.SelectedIndex();
    model_.SetItems(ModelItems());
    model_.SelectItem(chosen);
    RefreshFamilyTexts();
    SetCaptionTexts();
    // Needed because the shared captions are painted in the background, which must be rebuilt in
    // the new language.
    InvalidateBackground();
    update();
}

void CCtrlPanel::RefreshFonts() {
    SetDlgFont();
    // Children are laid out again after the fonts change, because the scaled sizes change with
    // them.
    LayoutChildren();
    update();
}

void CCtrlPanel::ShowSharedControls() {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The hidden label stays hidden and windows are left alone; forget_ is skipped here
        // because its visibility depends on Forgettable.
        if (child != &hidden_ && child != &forget_ && !child->isWindow()) child->show();
    }
    forget_.setVisible(Forgettable());
    alarmBar_.Show();
    remote_.Update();
}

void CCtrlPanel::SetReadingOrder(std::initializer_list<QWidget*> manual) {
    // Tab order runs through the connection strip, then the caller's manual controls, then the
    // program run button, list and list buttons, record and export, and last the four line checks.
    std::vector<QWidget*> order{&name_, &model_, &forget_, &portSelector_, &linkButton_};
    order.insert(order.end(), manual);
    for (QWidget* control : std::initializer_list<QWidget*>{
             &RunButton(CRunKind::kProgram), &list_, &addRow_, &deleteRows_, &save_, &open_,
             &RunButton(CRunKind::kRecord), &export_})
        order.push_back(control);
    for (CMyCheckBt& check : lineChecks_)
        order.push_back(&check);
    // Each control is chained after the one before it, so the order follows the vector from start
    // to end.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Collects the run buttons and the plain buttons; the link and forget buttons are left out because
// they are fonted and styled one by one.
std::vector<CMyBt*> CCtrlPanel::AllButtons() {
    std::vector<CMyBt*> buttons;
    for (CMyRunStopBt& button : run_)
        buttons.push_back(&button);
    for (CMyBt* button :
         {&export_, &addRow_, &deleteRows_, &save_, &open_, &alarmBar_.AcknowledgeButton()}) {
        buttons.push_back(button);
    }
    return buttons;
}

}  // namespace quorvel
