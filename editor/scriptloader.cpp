#include "editor/scriptloader.h"

#include "core/workprogresswindow.h"
#include "editor/scriptbox.h"
#include "editor/scriptpiece.h"
#include "platform/filestore.h"
#include "platform/scriptstreamdecoder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kShowProgressAfter = 1000ms;
constexpr auto kLookAgainAfter = 250ms;
// A window that would be gone again at once is not shown.
constexpr qint64 kLeastRemainingMsToShow = 400;
// The box takes pieces for this long, then lets the program answer (paint, the progress window).
constexpr qint64 kTurnMs = 25;
constexpr qsizetype kPieceBytes = 256 * 1024;
// Decoded text waiting for the box, counted in bytes of the file: the reader waits beyond it.
constexpr qint64 kWaitingBytesLimit = 32 * 1024 * 1024;
// What the loop returns when the loading itself wakes it.
constexpr int kWake = 1;

class Loading : public QObject
{
public:
    Loading(const QString &path, ScriptBox &box, QWidget *window, std::optional<ScriptEncoding> encoding)
        : m_path(path), m_box(box), m_window(window),
          m_decoder(encoding ? ScriptStreamDecoder(*encoding) : ScriptStreamDecoder())
    {}
    ~Loading() override { stopReader(); }

    ScriptLoad run();

private:
    // The reading thread.
    void read();
    bool readPiece(QByteArrayView piece, qint64 fileSize);
    bool hand(QByteArrayView bytes);
    bool queue(ScriptStreamDecoder::Text text);
    void wakeBox();

    // The GUI thread.
    void scheduleTurn();
    void turn();
    void lookAtProgress();
    void stopReader();
    double fractionShown(); // how much of the file is in the box

    const QString m_path;
    ScriptBox &m_box;
    QWidget *m_window;
    QEventLoop m_loop;
    QElapsedTimer m_clock;
    QTimer m_progressLook;
    std::unique_ptr<WorkProgressWindow> m_progressWindow;
    bool m_turnScheduled = false;
    bool m_progressWanted = false;
    bool m_finished = false; // every piece is in the box
    bool m_cancelled = false;
    qint64 m_bytesShown = 0;
    // After each piece in the box: the line ends and the file's bytes so far.
    struct Shown {
        int lineEnds;
        qint64 bytes;
    };
    std::vector<Shown> m_shown;

    // A piece for the box; when keepPieces is 0 or more, the pieces after the first keepPieces are
    // taken out of the box before it goes in (the decoder read them in the wrong encoding).
    struct Queued {
        ScriptPiece piece;
        int keepPieces = -1;
    };

    std::thread m_reader;
    QByteArray m_carry; // read, not yet handed over: the start of a line
    ScriptStreamDecoder m_decoder;
    std::mutex m_mutex; // guards what follows
    std::condition_variable m_roomLeft;
    std::deque<Queued> m_pieces;
    qint64 m_waitingBytes = 0;
    qint64 m_fileSize = 0;
    bool m_readerDone = false;
    FileReadResult m_result;
    std::atomic<bool> m_stop{false};
};

ScriptLoad Loading::run()
{
    m_clock.start();
    m_progressLook.setSingleShot(true);
    connect(&m_progressLook, &QTimer::timeout, this, &Loading::lookAtProgress);
    m_progressLook.start(kShowProgressAfter);
    m_reader = std::thread([this] { read(); });

    // Until the progress window shows, the user's input waits, as it would for a short open.
    while (!m_finished && !m_cancelled) {
        if (m_progressWanted && !m_progressWindow) {
            m_progressWindow = std::make_unique<WorkProgressWindow>(
                QStringLiteral("打开脚本"), QStringLiteral("正在打开 %1").arg(QDir::toNativeSeparators(m_path)), m_window);
            connect(m_progressWindow.get(), &WorkProgressWindow::cancelled, this, [this] {
                m_cancelled = true;
                m_loop.exit(kWake);
            });
            m_progressWindow->setFraction(fractionShown());
            m_progressWindow->show();
        }
        // Anything but our own wake-up is the program ending (QCoreApplication::exit leaves every
        // loop and lets none start again): the open is given up like a cancelled one.
        if (m_loop.exec(m_progressWindow ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) != kWake)
            m_cancelled = true;
    }
    m_progressLook.stop();
    stopReader();
    if (m_progressWindow) {
        m_progressWindow->disconnect(this);
        m_progressWindow->hide();
        m_progressWindow.reset();
    }

    ScriptLoad load;
    load.cutAtZero = m_result.cutAtZero;
    load.bytesRead = m_bytesShown;
    load.encoding = m_decoder.encoding();
    if (isUtf8(load.encoding))
        load.fileEncoding = m_decoder.hadByteOrderMark() ? ScriptEncoding::Utf8WithBom : ScriptEncoding::Utf8;
    load.invalidBytes = m_decoder.hadInvalidBytes();
    if (m_cancelled) {
        load.outcome = ScriptLoad::Outcome::Cancelled;
    } else if (!m_result.ok) {
        load.outcome = ScriptLoad::Outcome::Failed;
        load.error = m_result.error;
    } else {
        load.outcome = ScriptLoad::Outcome::Opened;
        if (!m_box.isReplacing()) // an empty file: no piece came
            m_box.beginReplacement();
        m_box.finishReplacement();
        return load;
    }
    m_box.abandonReplacement();
    return load;
}

void Loading::read()
{
    FileReadResult result = readUpToFirstZero(
        m_path, [this](QByteArrayView piece, qint64 fileSize) { return readPiece(piece, fileSize); });
    // What is left is the last line, without a line end.
    if (result.ok && !m_carry.isEmpty() && !hand(m_carry))
        result.ok = false;
    {
        const std::lock_guard lock(m_mutex);
        m_result = std::move(result);
        m_readerDone = true;
    }
    wakeBox();
}

bool Loading::readPiece(QByteArrayView piece, qint64 fileSize)
{
    if (m_stop)
        return false;
    {
        const std::lock_guard lock(m_mutex);
        m_fileSize = fileSize;
    }
    m_carry.append(piece);
    qsizetype from = 0;
    while (m_carry.size() - from >= kPieceBytes) {
        const QByteArrayView rest = QByteArrayView(m_carry).sliced(from);
        qsizetype length = wholeLinesLength(rest.first(kPieceBytes));
        if (length == 0) // a line longer than a piece: up to its end, once that has been read
            length = wholeLinesLength(rest);
        if (length == 0)
            break;
        if (!hand(rest.first(length)))
            return false;
        from += length;
    }
    m_carry.remove(0, from);
    return true;
}

// Decodes whole lines and queues them for the box.
bool Loading::hand(QByteArrayView bytes)
{
    return m_decoder.decode(bytes, [this](ScriptStreamDecoder::Text text) { return queue(std::move(text)); });
}

// Waits while the box is far behind.
bool Loading::queue(ScriptStreamDecoder::Text text)
{
    Queued queued{scriptPieceOf(std::move(text.text)), text.keepTexts};
    queued.piece.sourceBytes = text.sourceBytes;
    bool wasEmpty;
    {
        std::unique_lock lock(m_mutex);
        m_roomLeft.wait(lock, [this] { return m_stop || m_waitingBytes < kWaitingBytesLimit; });
        if (m_stop)
            return false;
        wasEmpty = m_pieces.empty();
        m_waitingBytes += queued.piece.sourceBytes;
        m_pieces.push_back(std::move(queued));
    }
    if (wasEmpty)
        wakeBox();
    return true;
}

void Loading::wakeBox()
{
    QMetaObject::invokeMethod(this, [this] { scheduleTurn(); }, Qt::QueuedConnection);
}

void Loading::scheduleTurn()
{
    if (m_turnScheduled)
        return;
    m_turnScheduled = true;
    QTimer::singleShot(0, this, [this] { turn(); });
}

void Loading::turn()
{
    m_turnScheduled = false;
    if (m_finished || m_cancelled)
        return;
    QElapsedTimer turnTime;
    turnTime.start();
    for (;;) {
        Queued queued;
        {
            const std::lock_guard lock(m_mutex);
            if (m_pieces.empty()) {
                if (m_readerDone) {
                    m_finished = true;
                    m_loop.exit(kWake);
                }
                break;
            }
            queued = std::move(m_pieces.front());
            m_pieces.pop_front();
            m_waitingBytes -= queued.piece.sourceBytes;
        }
        m_roomLeft.notify_one();
        if (queued.keepPieces >= 0 && m_box.isReplacing()) {
            const Shown kept = queued.keepPieces > 0 ? m_shown[std::size_t(queued.keepPieces - 1)] : Shown{0, 0};
            m_shown.resize(std::size_t(queued.keepPieces));
            m_box.takeBackReplacement(kept.lineEnds);
            m_bytesShown = kept.bytes;
        }
        if (!m_box.isReplacing())
            m_box.beginReplacement();
        m_box.appendToReplacement(queued.piece);
        m_bytesShown += queued.piece.sourceBytes;
        m_shown.push_back({(m_shown.empty() ? 0 : m_shown.back().lineEnds) + queued.piece.lineEnds, m_bytesShown});
        if (turnTime.elapsed() >= kTurnMs) {
            scheduleTurn();
            break;
        }
    }
    if (m_progressWindow)
        m_progressWindow->setFraction(fractionShown());
}

double Loading::fractionShown()
{
    const std::lock_guard lock(m_mutex);
    return m_fileSize > 0 ? double(m_bytesShown) / double(m_fileSize) : 0;
}

void Loading::lookAtProgress()
{
    const qint64 elapsed = m_clock.elapsed();
    const double done = fractionShown();
    const double remainingMs = done > 0 ? elapsed * (1 - done) / done : kLeastRemainingMsToShow;
    if (remainingMs >= kLeastRemainingMsToShow) {
        m_progressWanted = true;
        m_loop.exit(kWake);
    } else
        m_progressLook.start(kLookAgainAfter);
}

void Loading::stopReader()
{
    if (!m_reader.joinable())
        return;
    m_stop = true;
    m_roomLeft.notify_all();
    m_reader.join();
}

} // namespace

ScriptLoad loadScriptFile(const QString &path, ScriptBox &box, QWidget *window, std::optional<ScriptEncoding> encoding)
{
    Loading loading(path, box, window, encoding);
    return loading.run();
}
