#pragma once

#include <QPoint>
#include <QString>
#include <array>

#include "charts/axis_edit_abs.h"
#include "widgets/my_base_dlg.h"
#include "widgets/my_bt.h"
#include "widgets/my_ed.h"

namespace quorvel {

// The small dialog in which the operator types the four axis limits of a curve view.
// Only limits the operator really changed are reported; a range that is empty, inverted,
// not a number or beyond the scale's bounds is refused with a message.
class CAxisEditDlg : public CMyBaseDlg, public CAxisEditAbs {
public:
    // Window ids.
    static constexpr int kIdOk = 1032;
    static constexpr int kIdCancel = 1033;
    static constexpr int kIdXMax = 1034;
    static constexpr int kIdXMin = 1035;
    static constexpr int kIdYMax = 1036;
    static constexpr int kIdYMin = 1037;

    explicit CAxisEditDlg(QWidget* parent = nullptr);

    int DoModal() override;
    void SetXMin(double v) override { old_[kXMin] = v; }
    void SetXMax(double v) override { old_[kXMax] = v; }
    void SetYMin(double v) override { old_[kYMin] = v; }
    void SetYMax(double v) override { old_[kYMax] = v; }
    double GetXMin() const override { return new_[kXMin]; }
    double GetXMax() const override { return new_[kXMax]; }
    double GetYMin() const override { return new_[kYMin]; }
    double GetYMax() const override { return new_[kYMax]; }
    int ReadAll() override;
    void ReadXMax() override { Read(kXMax); }
    void ReadXMin() override { Read(kXMin); }
    void ReadYMax() override { Read(kYMax); }
    void ReadYMin() override { Read(kYMin); }
    bool XMaxChanged() const override { return changed_[kXMax]; }
    bool XMinChanged() const override { return changed_[kXMin]; }
    bool YMaxChanged() const override { return changed_[kYMax]; }
    bool YMinChanged() const override { return changed_[kYMin]; }
    bool XRangeValid() const override { return RangeValid(kXMin, kXMax); }
    bool YRangeValid() const override { return RangeValid(kYMin, kYMax); }

    void OnCommand(int id) override;

protected:
    void CreateChildren() override;
    void PlaceWindow() override;
    void StyleChildren() override;
    void LayoutChildren() override;
    void LoadValues() override;
    void SetTexts() override;
    void ShowChildren() override;
    void DrawBackground(QPainter& painter) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The limits in the order of the fields' ids.
    enum Limit { kXMax = 0, kXMin = 1, kYMax = 2, kYMin = 3, kLimits = 4 };

    void Read(int limit);
    bool RangeValid(int low, int high) const;
    void Accept();

    CMyBt ok_;
    CMyBt cancel_;
    std::array<CMyEd, kLimits> fields_;
    std::array<double, kLimits> old_{};
    std::array<double, kLimits> new_{};
    std::array<QString, kLimits> startText_;
    std::array<QString, kLimits> readText_;
    std::array<bool, kLimits> changed_{};
    bool dragging_ = false;
    QPoint dragOffset_;
};

}  // namespace quorvel
