#include "platform/log/Redact.h"

#include "platform/json/JsonReader.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

namespace platform {

// A hand-written scanner rather than std::regex: libstdc++ regex recurses per character and a
// long value from outside could overflow the stack. This one is linear and never recurses.

namespace {

bool isWord(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class PairMasker {
  public:
    explicit PairMasker(std::string_view text) : t_(text) { out_.reserve(text.size()); }

    std::string run() {
        while (i_ < t_.size()) {
            if (t_[i_] == '"' && maskQuoted("\"")) continue;
            if (t_[i_] == '\\' && t_.substr(i_).starts_with("\\\"") && maskQuoted("\\\"")) continue;
            if (isWord(t_[i_]) && (i_ == 0 || !isWord(t_[i_ - 1]))) {
                copyWordOrMaskAssignment();
                continue;
            }
            out_ += t_[i_++];
        }
        return std::move(out_);
    }

  private:
    // At a quote q: "key" : value, where key is a secret name. Copies the key part, writes a
    // masked value and moves past the old one.
    bool maskQuoted(std::string_view q) {
        size_t j = i_ + q.size();
        const size_t keyStart = j;
        while (j < t_.size() && isWord(t_[j]))
            ++j;
        if (j == keyStart || !t_.substr(j).starts_with(q) || !isSecretKey(t_.substr(keyStart, j - keyStart)))
            return false;
        j += q.size();
        while (j < t_.size() && isSpace(t_[j]))
            ++j;
        if (j >= t_.size() || t_[j] != ':') return false;
        ++j;
        while (j < t_.size() && isSpace(t_[j]))
            ++j;
        const size_t valueStart = j;
        size_t end;
        if (t_.substr(j).starts_with(q)) {
            end = stringEnd(j, q);
        } else {
            end = j;
            while (end < t_.size() && !isSpace(t_[end]) &&
                   std::string_view(",{}[]\"\\").find(t_[end]) == std::string_view::npos)
                ++end;
            if (end == j) return false; // an object or array: its own fields are scanned in turn
        }
        out_.append(t_.substr(i_, valueStart - i_));
        out_.append(q).append(kRedacted).append(q);
        i_ = end;
        return true;
    }

    // End of the string value starting at `start` (an unterminated one runs to the end).
    size_t stringEnd(size_t start, std::string_view q) const {
        if (q.size() == 1) {
            for (size_t k = start + 1; k < t_.size(); ++k) {
                if (t_[k] == '\\')
                    ++k;
                else if (t_[k] == '"')
                    return k + 1;
            }
            return t_.size();
        }
        const size_t close = t_.find(q, start + q.size());
        return close == std::string_view::npos ? t_.size() : close + q.size();
    }

    // A whole word; when it is `secret=`, the value up to the next separator is masked.
    void copyWordOrMaskAssignment() {
        size_t j = i_;
        while (j < t_.size() && isWord(t_[j]))
            ++j;
        const std::string_view word = t_.substr(i_, j - i_);
        out_.append(word);
        i_ = j;
        if (i_ < t_.size() && t_[i_] == '=' && isSecretKey(word)) {
            out_ += '=';
            out_.append(kRedacted);
            ++i_;
            while (i_ < t_.size() && !isSpace(t_[i_]) &&
                   std::string_view("&\"',;").find(t_[i_]) == std::string_view::npos)
                ++i_;
        }
    }

    std::string_view t_;
    std::string out_;
    size_t i_ = 0;
};

} // namespace

bool isSecretKey(std::string_view key) {
    std::string k(key);
    std::transform(k.begin(), k.end(), k.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (k == "pwd" || k == "otp" || k == "oft" || k == "username") return true;
    return k.ends_with("token") || k.ends_with("password");
}

std::string maskSecretPairs(std::string_view text) {
    return PairMasker(text).run();
}

std::string redactText(std::string_view text) {
    // ordered_json keeps the field order of the original text in the log line. No depth limit:
    // redactDump cuts deep values itself, and shows where.
    JsonReadError error;
    auto parsed = JsonReader::parse<nlohmann::ordered_json>(
        text, JsonLimits{text.size(), std::numeric_limits<std::size_t>::max()}, error);
    if (!parsed) return maskSecretPairs(text);
    return redactDump(std::move(*parsed));
}

std::string stripQuery(std::string_view url) {
    const std::string_view rest = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = rest.find("://");
    if (scheme != std::string_view::npos) {
        const size_t hostStart = scheme + 3;
        const size_t authorityEnd = std::min(rest.find('/', hostStart), rest.size());
        const size_t at = rest.substr(hostStart, authorityEnd - hostStart).rfind('@');
        if (at != std::string_view::npos)
            return std::string(rest.substr(0, hostStart)) + std::string(rest.substr(hostStart + at + 1));
    }
    return std::string(rest);
}

} // namespace platform
