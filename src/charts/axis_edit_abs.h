#pragma once

namespace quorvel {

// What a curve view asks of the dialog in which the operator types its axis limits.
class CAxisEditAbs {
public:
    virtual ~CAxisEditAbs() = default;

    // Shows the dialog modally; 1 when it ended with OK.
    virtual int DoModal() = 0;
    // The limits the view has now.
    virtual void SetXMin(double v) = 0;
    virtual void SetXMax(double v) = 0;
    virtual void SetYMin(double v) = 0;
    virtual void SetYMax(double v) = 0;
    // The limits read back from the fields.
    virtual double GetXMin() const = 0;
    virtual double GetXMax() const = 0;
    virtual double GetYMin() const = 0;
    virtual double GetYMax() const = 0;
    // Reads the four fields; 1 when any limit changed, else 0.
    virtual int ReadAll() = 0;
    virtual void ReadXMax() = 0;
    virtual void ReadXMin() = 0;
    virtual void ReadYMax() = 0;
    virtual void ReadYMin() = 0;
    virtual bool XMaxChanged() const = 0;
    virtual bool XMinChanged() const = 0;
    virtual bool YMaxChanged() const = 0;
    virtual bool YMinChanged() const = 0;
    // The limits read back are usable: finite, within bounds, maximum above minimum.
    virtual bool XRangeValid() const = 0;
    virtual bool YRangeValid() const = 0;
};

}  // namespace quorvel
