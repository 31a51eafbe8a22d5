#include "list/keyshards.h"

#include <QHashFunctions>

int KeyShards::shardOf(QStringView key)
{
    // A hash of its own (FNV-1a, its top bits), apart from the shards' tables' hash: keys of one
    // shard spread over its table's slots.
    quint32 h = 2166136261u;
    for (const QChar c : key)
        h = (h ^ c.unicode()) * 16777619u;
    return int(h >> 28);
}

int KeyShards::number(QStringView key)
{
    const int s = shardOf(key);
    return numberIn(s, m_shards[std::size_t(s)].number(key));
}

int KeyShards::find(QStringView key) const
{
    const int s = shardOf(key);
    return numberIn(s, m_shards[std::size_t(s)].find(key));
}

int KeyShards::bound() const
{
    int most = 0;
    for (const TextKeyNumbers &s : m_shards)
        most = std::max(most, s.size());
    return most * Shards;
}

void KeyShards::reserve(qsizetype keys, qsizetype keyBytes)
{
    for (TextKeyNumbers &s : m_shards)
        s.reserve(keys / Shards + 16, keyBytes);
}

void KeyShards::clear()
{
    for (TextKeyNumbers &s : m_shards)
        s.clear();
}
