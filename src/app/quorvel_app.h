#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/experiment/exp_list.h"
#include "platform/file_places.h"
#include "platform/instance_lock.h"
#include "platform/remembered_settings.h"

namespace quorvel {

class CLanguageInfo;
class CSleepInhibitor;

// The application: the experiments for the whole run, the start-up that prepares the
// platform, the language and the remembered settings, and the main window.
class CQuorvelApp {
public:
    // Builds the two experiments and nothing else: no file, port, thread or window.
    CQuorvelApp();
    ~CQuorvelApp();
    CQuorvelApp(const CQuorvelApp&) = delete;
    CQuorvelApp& operator=(const CQuorvelApp&) = delete;

    // Start-up in its order, then the main window until it closes. Returns 0 in every case.
    int InitInstance();
    int ExitInstance();

    // 0 read; 2 the file was missing and is created from the desktop's language.
    int ReadLangSet();
    // 0 written; -1 not written.
    int WriteLangSet();
    void ReadSettings();
    // 0 written; otherwise the settings file could not be replaced.
    int WriteSettings();

    // Runs the main window modally; start-up calls it last. Replaceable for tests.
    std::function<void(CQuorvelApp&)> runMainWindow;

    // Colours of the windows: four ARGB values, then five RGB values (0x00BBGGRR).
    const uint32_t argbColours[4] = {0xFF244C84, 0xFF283D5D, 0xFF42A6BE, 0xFF48AEC4};
    const uint32_t rgbColours[5] = {0xA28009, 0xF6ECE2, 0xC4AE48, 0xC9AFA1, 0xDC6051};
    int StartupOk = 1;
    CLanguageInfo* LangInfo = nullptr;
    CInstanceLock InstanceMutex;
    uint16_t UiLangId = 2052;
    std::string ProgDir;
    // Where settings, logs, journals and the shared data live (file_places.h).
    CFilePlaces Places;
    CExpList g_ExpList;
    QString NoExperimentText;
    QString OtherText;
    CRememberedSettings Remembered;

private:
    bool StartUp();
    void ShowStartupError(const QString& caption, const QString& text);
    // How long both instruments' runs retry a lost instrument, from the settings file.
    void ApplyLinkGrace();

    std::unique_ptr<CSleepInhibitor> awake_;
};

// The program's application object.
CQuorvelApp& TheApp();

}  // namespace quorvel
