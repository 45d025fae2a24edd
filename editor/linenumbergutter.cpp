#include "editor/linenumbergutter.h"

#include "editor/scriptbox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

#include <tuple>

namespace {

const QColor kGutterBackground(0xe9, 0xe3, 0xd6);
const QColor kNumberColour(0x8a, 0x80, 0x70);
const QColor kCurrentNumberColour(0x1e, 0x1b, 0x17);
constexpr int kDigits = 5;  // up to line 99999 in the box's own font
constexpr int kPadding = 4; // on each side of the numbers

int digitsOf(int number)
{
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

} // namespace

LineNumberGutter::LineNumberGutter(ScriptBox *box) : QWidget(box), m_box(box)
{
    setObjectName(QStringLiteral("行号"));
    connect(box, &QPlainTextEdit::updateRequest, this, &LineNumberGutter::followBox);
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, &LineNumberGutter::followCaret);
}

int LineNumberGutter::fixedWidth() const
{
    return 2 * kPadding + kDigits * m_box->fontMetrics().horizontalAdvance(u'9');
}

// Numbers longer than the gutter was made for, in a font small enough for them to fit.
QFont LineNumberGutter::numberFont(int highestLine) const
{
    QFont font = m_box->font();
    const int digits = digitsOf(highestLine);
    if (digits > kDigits) {
        const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : qreal(font.pixelSize());
        const qreal smaller = size * kDigits / digits;
        if (font.pointSizeF() > 0)
            font.setPointSizeF(smaller);
        else
            font.setPixelSize(std::max(1, int(smaller)));
    }
    return font;
}

// The first and last line the view has room for, as far as the script reaches.
std::pair<int, int> LineNumberGutter::linesShown() const
{
    const int first = m_box->firstShownBlock().blockNumber();
    const int room = m_box->viewport()->height() / std::max(1, m_box->fontMetrics().lineSpacing()) + 1;
    return {first, std::min(first + room, m_box->blockCount()) - 1};
}

// The box repaints its text for many reasons (a line typed, lines appended out of view); the
// numbers change only when the view shows other lines.
void LineNumberGutter::followBox(const QRect &rect, int dy)
{
    if (dy != 0)
        scroll(0, dy);
    else if (linesShown() != std::pair{m_paintedFirst, m_paintedLast})
        update(0, rect.y(), width(), rect.height());
}

// Only the numbers of the line the caret left and the one it entered change colour.
void LineNumberGutter::followCaret()
{
    const int line = m_box->textCursor().blockNumber();
    if (line == m_caretLine)
        return;
    updateLine(m_caretLine);
    m_caretLine = line;
    updateLine(line);
}

void LineNumberGutter::updateLine(int blockNumber)
{
    const QTextBlock block = m_box->document()->findBlockByNumber(blockNumber);
    if (!block.isValid())
        return;
    const QRect place = m_box->placeInView(block).toAlignedRect();
    update(0, place.top() + m_box->viewport()->y(), width(), place.height());
}

void LineNumberGutter::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), kGutterBackground);
    std::tie(m_paintedFirst, m_paintedLast) = linesShown();
    painter.setFont(numberFont(m_paintedLast + 1));
    const int viewportTop = m_box->viewport()->y() - y();
    QTextBlock block = m_box->firstShownBlock();
    int number = block.blockNumber();
    for (; block.isValid(); block = block.next(), ++number) {
        const QRect line = m_box->placeInView(block).toAlignedRect().translated(0, viewportTop);
        if (line.top() > event->rect().bottom())
            break;
        if (line.bottom() < event->rect().top())
            continue;
        painter.setPen(number == m_caretLine ? kCurrentNumberColour : kNumberColour);
        painter.drawText(QRect(0, line.top(), width() - kPadding, line.height()), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(number + 1));
    }
}
