// A straight line drawn between two points of its container.
#pragma once

#include "controls/control.h"

namespace platform {

class Line : public Control {
public:
    explicit Line(QString name = {});
    QString TypeName() const override { return QStringLiteral("Line"); }

    // End points in twips within the container.
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    bool SetX1(int twips);
    bool SetY1(int twips);
    bool SetX2(int twips);
    bool SetY2(int twips);
    bool SetPoints(int x1, int y1, int x2, int y2);

    long BorderColor() const { return borderColor_; }
    bool SetBorderColor(long color);
    // Width in pixels.
    int BorderWidth() const { return borderWidth_; }
    bool SetBorderWidth(int pixels);
    // 1 solid, 2 dash, 3 dot.
    int BorderStyle() const { return borderStyle_; }
    bool SetBorderStyle(int style);

    // A line is placed by its end points only.
    bool SetLeft(int) override { return false; }
    bool SetTop(int) override { return false; }
    bool SetWidth(int) override { return false; }
    bool SetHeight(int) override { return false; }

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;
    QString ViewKind() const override { return QStringLiteral("Line"); }
    void LetGoOfView(QWidget* view, bool pooled) override;

private:
    friend class LineView;
    void UpdateBox();
    int x1_ = 0, y1_ = 0, x2_ = 1000, y2_ = 0;
    long borderColor_ = 0;
    int borderWidth_ = 1, borderStyle_ = 1;
};

} // namespace platform
