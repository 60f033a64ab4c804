/*
 * Provides a QIcon whose engine holds a list of file paths and sizes and builds the real icon on
 * first use. Size queries are answered from the list alone, while painting and pixmap requests go
 * through icon(), which adds the files once. Copies of the engine point to the same shared state,
 * so the work done for one serves the others.
 */
#include "LazyIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <memory>

namespace wbq::gui {

namespace {

class LazyIconEngine final : public QIconEngine {
    struct Shared {
        QList<QPair<int, QString>> files; // smallest first
        QIcon icon;
        bool loaded = false;
    };

public:
    explicit LazyIconEngine(QList<QPair<int, QString>> files) : shared_(std::make_shared<Shared>()) {
        // Pairs sort by side length first; actualSize() relies on this ascending order to stop at
        // the first side that is large enough.
        std::sort(files.begin(), files.end());
        shared_->files = std::move(files);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // the best size is the smallest at least as large as asked, else the largest;
        // square pictures are never drawn larger than they are
        int best = 0;
        for (const auto& [side, file] : shared_->files) {
            best = side;
            if (side >= size.width() && side >= size.height())
                break;
        }
        // With sides 16, 24 and 32, a request for 20x20 stops at 24 and gives 20x20; a request for
        // 48x48 runs to the end and gives 32x32.
        return QSize(std::min(best, size.width()), std::min(best, size.height()));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const auto& [side, file] : shared_->files)
            sizes << QSize(side, side);
        return sizes;
    }
    bool isNull() override { return shared_->files.isEmpty(); }
    QString key() const override { return QStringLiteral("LazyIconEngine"); }
    // The copy takes over the shared_ pointer, so a clone made before the first drawing also
    // profits from it later.
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }

private:
    const QIcon& icon() const {
        if (!shared_->loaded) {
            // Set before the files are added, so they are added once even if one of them cannot be
            // read.
            shared_->loaded = true;
            for (const auto& [side, file] : shared_->files)
                shared_->icon.addFile(file, QSize(side, side));
        }
        return shared_->icon;
    }

    std::shared_ptr<Shared> shared_; // copies share what was read
};

} // namespace

QIcon LazyFileIcon(const QList<QPair<int, QString>>& sizedFiles) {
    QList<QPair<int, QString>> present;
    for (const auto& sized : sizedFiles)
        if (QFile::exists(sized.second))
            present << sized;
    // A plain null icon is returned here, so callers can test isNull() as usual.
    if (present.isEmpty())
        return {};
    return QIcon(new LazyIconEngine(present));
}

} // namespace wbq::gui
