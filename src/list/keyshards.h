#pragma once
// Numbers for text keys, the keys split among shards by a hash of their units, so that threads
// can number a long list's keys at once, a shard each. Each shard numbers its keys as
// TextKeyNumbers does; a key's number tells its shard (number % Shards), so numbers are unique
// and below bound() but not dense.
#include "list/textkeynumbers.h"

#include <array>

class KeyShards
{
public:
    static constexpr int Shards = 16;
    static int shardOf(QStringView key);
    static int numberIn(int shard, int local) { return local < 0 ? -1 : local * Shards + shard; }

    // The key's number, a new one for a key not seen before; the empty key is nobody's: -1.
    int number(QStringView key);
    int find(QStringView key) const;
    // For a build on threads: each shard is used by one thread at a time.
    TextKeyNumbers &shard(int s) { return m_shards[std::size_t(s)]; }
    int bound() const;

    void reserve(qsizetype keys, qsizetype keyBytes);
    void clear();

private:
    std::array<TextKeyNumbers, Shards> m_shards;
};
