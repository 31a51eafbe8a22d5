// Each run of Cyrillic letters, lower-cased and in the patterns' own single-byte code page
// (KOI8-R for Russian), goes through libhyphen; its odd marks are the allowed breaks.
#include "engine/layout/hyphenation.h"
#include <hyphen.h>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <string>

namespace fr {

namespace {

const char *const kPatterns = "/usr/share/hyphen/hyph_ru_RU.dic";
constexpr int kMinLeft = 2, kMinRight = 2; // no letter alone at a line's end or start

struct Patterns
{
    HyphenDict *dict = nullptr;
    iconv_t toCharset = iconv_t(-1);
    std::mutex lock; // iconv descriptors keep state between calls
    ~Patterns()
    {
        if (dict)
            hnj_hyphen_free(dict);
        if (toCharset != iconv_t(-1))
            iconv_close(toCharset);
    }
};

Patterns &patterns()
{
    static Patterns p;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        p.dict = hnj_hyphen_load(kPatterns);
        if (!p.dict)
            return;
        const std::string charset = p.dict->utf8 ? "UTF-8" : p.dict->cset;
        p.toCharset = iconv_open(charset.c_str(), "UTF-8");
        if (p.toCharset == iconv_t(-1) || p.dict->utf8) {
            // The marks are per byte: a multi-byte code page would need its own mapping.
            hnj_hyphen_free(p.dict);
            p.dict = nullptr;
        }
    });
    return p;
}

bool isCyrillicLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Cyrillic;
}

// The run in the patterns' code page, one byte a letter; empty when a letter has no byte there.
std::string encoded(Patterns &p, const QString &run)
{
    const QByteArray utf8 = run.toLower().toUtf8();
    std::string out(size_t(run.size()) * 4, '\0');
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size()), outLeft = out.size();
    char *dst = out.data();
    const std::lock_guard<std::mutex> guard(p.lock);
    iconv(p.toCharset, nullptr, nullptr, nullptr, nullptr);
    if (iconv(p.toCharset, &in, &inLeft, &dst, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    out.resize(out.size() - outLeft);
    return out.size() == size_t(run.size()) ? out : std::string();
}

void hyphenateRun(Patterns &p, const QString &word, int start, int end, QVector<int> &points)
{
    const int n = end - start;
    if (n < kMinLeft + kMinRight)
        return;
    const std::string bytes = encoded(p, word.mid(start, n));
    if (bytes.empty())
        return;
    std::string marks(bytes.size() + 5, '\0');
    char **rep = nullptr;
    int *pos = nullptr, *cut = nullptr;
    const int failed = hnj_hyphen_hyphenate3(p.dict, bytes.data(), int(bytes.size()), marks.data(),
                                             nullptr, &rep, &pos, &cut, kMinLeft, kMinRight, 0, 0);
    // Replacements (non-standard breaks) are not used by the Russian patterns.
    if (rep) {
        for (int i = 0; i < n; ++i)
            free(rep[i]);
        free(rep);
    }
    free(pos);
    free(cut);
    if (failed)
        return;
    for (int i = kMinLeft - 1; i < n - kMinRight; ++i)
        if (marks[size_t(i)] & 1)
            points.append(start + i + 1);
}

} // namespace

QVector<int> hyphenationPoints(const QString &word)
{
    QVector<int> points;
    Patterns &p = patterns();
    if (!p.dict)
        return points;
    for (int i = 0; i < word.size();) {
        if (!isCyrillicLetter(word[i])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < word.size() && isCyrillicLetter(word[end]))
            ++end;
        hyphenateRun(p, word, i, end, points);
        i = end;
    }
    return points;
}

} // namespace fr
