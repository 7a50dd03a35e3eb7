#pragma once

#include <functional>
#include <string>

#include "panels/port_selector.h"
#include "widgets/my_base_dlg.h"
#include "widgets/my_bt.h"
#include "widgets/my_drop_ed.h"

namespace quorvel {

// The page behind the "+" tab: connects one more instrument. The operator chooses a port
// (those no instrument of the station uses), the family and the model, then Connect.
class CConnectPage : public CMyBaseDlg {
public:
    enum : int {
        kPortSelector = 2411,
        kFamilySelector = 2412,
        kModelSelector = 2413,
        kConnectButton = 2414,
    };
    static constexpr int kFamilyTag = 5;

    // connect: the choice (port, magnetic or not, model); the station connects it.
    using CConnect = std::function<void(const std::string& port, bool magnetic, int model)>;
    CConnectPage(std::function<std::vector<std::string>()> freePorts, CConnect connect,
                 QWidget* parent = nullptr);

    // The port list read again; prefer: the port to choose when offered.
    void RefreshPorts(const std::string& prefer = {});
    void RefreshTexts();
    void RefreshFonts();
    void OnCommand(int id) override;

    CPortSelector& PortSelector() { return port_; }
    CMyCb& FamilySelector() { return family_; }
    CMyCb& ModelSelector() { return model_; }

protected:
    void PrepareData() override;
    void CreateChildren() override;
    void SetDlgFont() override;
    void StyleChildren() override;
    void LayoutChildren() override;
    void SetTexts() override;
    void ShowChildren() override;
    void DrawBackground(QPainter& painter) override;
    intptr_t OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override;

private:
    void ApplyFonts();
    void FillFamilies();
    // The model items of the family chosen; the chosen model stays while it exists.
    void FillModels();
    bool MagneticChosen() const { return family_.SelectedIndex() != 1; }

    CConnect connect_;
    CPortSelector port_;
    CMyCb family_;
    CMyCb model_;
    CMyBt connectButton_;
};

}  // namespace quorvel
