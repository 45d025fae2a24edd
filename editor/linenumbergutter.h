#pragma once
// The line numbers down the left edge of the script box, inside the box's own place: the box makes
// room for it by narrowing its viewport, and it follows the box's scrolling.
//
// Its width is fixed for five digits. A change of the viewport's width makes Qt lay out every line
// of the script again (and keep a layout object for each), which on a large script costs as much as
// opening it; so numbers of six or seven digits are drawn smaller instead of widening the gutter.

#include <QWidget>

#include <utility>

class ScriptBox;

class LineNumberGutter : public QWidget
{
    Q_OBJECT
public:
    explicit LineNumberGutter(ScriptBox *box);

    // The width the box gives the gutter, from the box's font.
    int fixedWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void followBox(const QRect &rect, int dy);
    void followCaret();
    void updateLine(int blockNumber);
    std::pair<int, int> linesShown() const;
    QFont numberFont(int highestLine) const;

    ScriptBox *m_box;
    int m_caretLine = 0;     // the block whose number is drawn darker
    int m_paintedFirst = -1; // the first and last line whose numbers were last drawn
    int m_paintedLast = -1;
};
