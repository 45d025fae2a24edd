#include "editor/serverfolderindexes.h"

#include "editor/threadwork.h"
#include "platform/filenames.h"

ServerFolderIndexes::ServerFolderIndexes(QObject *parent)
    : QObject(parent), m_builder(new ThreadWork(this)), m_refreshing(new ThreadWork(this))
{}

std::shared_ptr<script::ServerFolderIndex> ServerFolderIndexes::index(const QString &folder) const
{
    return m_indexes.value(absoluteFilePath(folder));
}

void ServerFolderIndexes::build(const QString &folder)
{
    const QString absolute = absoluteFilePath(folder);
    if (m_indexes.contains(absolute) || m_building.contains(absolute))
        return;
    auto progress = std::make_shared<script::CheckProgress>();
    auto built = std::make_shared<std::shared_ptr<script::ServerFolderIndex>>();
    m_building.insert(absolute, progress);
    m_builder->start(
        progress, [built, progress, absolute] { *built = script::ServerFolderIndex::build(absolute, progress.get()); },
        [this, built, progress, absolute] {
            if (m_building.value(absolute) != progress)
                return; // given up, and asked for again since
            m_building.remove(absolute);
            const QStringList savedMeanwhile = m_savedWhileBuilding.take(absolute);
            if ((*built)->snapshot()->complete)
                m_indexes.insert(absolute, *built);
            emit indexReady(absolute);
            // The reading may have taken such a file in before it was saved: read it again.
            if (m_indexes.contains(absolute) && !savedMeanwhile.isEmpty()) {
                m_saved += savedMeanwhile;
                if (!m_refreshing->running())
                    refreshNext();
            }
        });
}

std::shared_ptr<script::CheckProgress> ServerFolderIndexes::progress(const QString &folder) const
{
    return m_building.value(absoluteFilePath(folder));
}

void ServerFolderIndexes::giveUp(const QString &folder)
{
    const QString absolute = absoluteFilePath(folder);
    m_savedWhileBuilding.remove(absolute);
    const auto progress = m_building.take(absolute);
    if (progress)
        progress->stop();
}

void ServerFolderIndexes::forget(const QString &folder)
{
    giveUp(folder);
    m_indexes.remove(absoluteFilePath(folder));
}

void ServerFolderIndexes::keep(std::shared_ptr<script::ServerFolderIndex> index)
{
    if (index && index->snapshot()->complete)
        m_indexes.insert(index->absoluteFolder(), std::move(index));
}

void ServerFolderIndexes::scriptSaved(const QString &path)
{
    const QString absolute = absoluteFilePath(path);
    for (auto building = m_building.cbegin(); building != m_building.cend(); ++building)
        if (absolute.startsWith(building.key() + u'/'))
            m_savedWhileBuilding[building.key()].append(path);
    m_saved.append(path);
    if (!m_refreshing->running())
        refreshNext();
}

void ServerFolderIndexes::refreshNext()
{
    while (!m_saved.isEmpty()) {
        const QString path = m_saved.takeFirst();
        QList<std::shared_ptr<script::ServerFolderIndex>> holding;
        for (const auto &index : std::as_const(m_indexes))
            if (!index->relativePathOf(path).isEmpty())
                holding.append(index);
        if (holding.isEmpty())
            continue;
        m_refreshing->start(
            std::make_shared<script::CheckProgress>(),
            [holding, path] {
                for (const auto &index : holding)
                    index->refresh(path);
            },
            [this, holding] {
                for (const auto &index : holding)
                    emit indexChanged(index->absoluteFolder());
                refreshNext();
            });
        return;
    }
}
