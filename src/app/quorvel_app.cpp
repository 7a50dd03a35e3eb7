/*
 * The application object, a single instance reached through TheApp. Its constructor fills the
 * experiment list. InitInstance runs StartUp and then the replaceable runMainWindow. ExitInstance
 * always cleans up the language data, and releases the sleep inhibitor and the instance lock only
 * when start-up did not fail. The language choice and the remembered settings are read from and
 * written to the configuration folder in Places.
 */
#include "app/quorvel_app.h"

#include "app/main_window.h"
#include "app/platform_message.h"
#include "app/primary_screen_scale.h"
#include "app/screen_scale.h"
#include "app/sleep_inhibitor.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "language/language_info.h"
#include "platform/file_places.h"
#include "platform/lang_set.h"
#include "platform/program_dir.h"
#include "platform/station_settings.h"
#include "platform/ui_language.h"
#include "widgets/font_faces.h"
#include "widgets/ui_scale.h"

namespace quorvel {

CQuorvelApp::CQuorvelApp() : runMainWindow(RunMainWindow) {
    FillExpList(&g_ExpList);
}

CQuorvelApp::~CQuorvelApp() = default;

CQuorvelApp& TheApp() {
    // A function-local static, built on the first call and destroyed at program exit.
    static CQuorvelApp app;
    return app;
}

int CQuorvelApp::InitInstance() {
    // The main window runs only after a full start-up; either way the result is 0.
    if (StartUp()) runMainWindow(*this);
    return 0;
}

// Everything before the main window; false when start-up ends early.
bool CQuorvelApp::StartUp() {
    // Places must be known before anything reads the configuration folder; the language set is
    // read before the instance lock, so the "already open" message uses the chosen language.
    ProgDir = ProgramDir();
    Places = FilePlaces();
    UiLangId = UserDefaultUiLanguage();
    LangInfo = CLanguageInfo::GetInstance();
    if (LangInfo == nullptr) {
        ShowStartupError("Plexorin", UiLangId == kUiLangChinese
                                         ? "LanguageInfo.dll初始化失败！"
                                         : "Failed to initialize LanguageInfo.dll!");
        return false;
    }
    ReadLangSet();
    // A second copy stops here; ShowStartupError clears StartupOk, so ExitInstance does not
    // release a lock this copy never held.
    if (!InstanceMutex.TryAcquire()) {
        ShowStartupError(
            "Kestrune", LangInfo->IsEnglish() ? "The software has been opened!" : "软件已经打开！");
        return false;
    }
    // Held from here until ExitInstance resets it after a successful start-up.
    awake_ = std::make_unique<CSleepInhibitor>("Quorvel station",
                                               "An instrument run may be in progress");
    ApplyPrimaryScreenScale();
    ReadSettings();
    ApplyLinkGrace();
    // The text table loads only after the language set was read and the settings applied.
    LangInfo->InitLanguageText(Places.dataDir + "language/language.csv");
    g_FontFace = FontFaceFor(LangInfo->IsChinese());
    InstallFontFaces();
    return true;
}

void CQuorvelApp::ApplyLinkGrace() {
    // Seconds become milliseconds for both experiments: 30 seconds gives linkGraceMs 30000. The
    // maximum wait is stored in seconds, so 5 minutes gives 300. Both experiments are dereferenced
    // without a check, relying on the list the constructor filled.
    const int graceMs = ReadLinkGraceSeconds(Places.configDir) * 1000;
    g_ExpList.Magnetic()->linkGraceMs = graceMs;
    g_ExpList.Overhead()->linkGraceMs = graceMs;
    CMagExp& magnetic = *g_ExpList.Magnetic();
    magnetic.waitToleranceTenths = ReadWaitToleranceTenths(Places.configDir);
    magnetic.maxWaitSeconds = ReadMaxWaitMinutes(Places.configDir) * 60;
}

void CQuorvelApp::ShowStartupError(const QString& caption, const QString& text) {
    PlatformMessagePresenter().ShowInformation(caption, text);
    // A cleared StartupOk tells ExitInstance that the lock and the sleep inhibitor were not taken.
    StartupOk = 0;
}

int CQuorvelApp::ExitInstance() {
    CLanguageInfo::CleanUp();
    LangInfo = nullptr;
    // Only a start-up that was never cleared took the lock and the inhibitor; in that case both
    // are released.
    if (StartupOk != 0) {
        awake_.reset();
        InstanceMutex.Release();
    }
    return 0;
}

int CQuorvelApp::ReadLangSet() {
    return quorvel::ReadLangSet(Places.configDir, UiLangId, &LangInfo->language);
}

int CQuorvelApp::WriteLangSet() {
    return quorvel::WriteLangSet(Places.configDir, LangInfo->language);
}

void CQuorvelApp::ReadSettings() {
    Remembered = quorvel::ReadSettings(Places.configDir);
}

int CQuorvelApp::WriteSettings() {
    return quorvel::WriteSettings(Places.configDir, Remembered);
}

}  // namespace quorvel
