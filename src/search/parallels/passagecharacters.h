#pragma once

#include "countedtext.h"

#include <string>
#include <vector>

class VariantTable;

// How a content character stands to a passage character.
enum class CharacterMatch {
    Equal,        // the same character
    VariantEqual, // another form that the variant table folds together
    Different,
};

// The counted characters of a passage, each with the forms it accepts:
// itself, and with a variant table what the table says it finds (黄 finds
// 黃; 后 does not find 後, which the table keeps apart).
class PassageCharacters {
public:
    // variants may be null: only the same character is equal.
    PassageCharacters(CountedText passage, const VariantTable *variants);

    const CountedText &text() const { return m_text; }
    int size() const { return m_text.size(); }
    char32_t at(int j) const { return m_text.chars[std::size_t(j)]; }
    // Every form position j accepts, its own first.
    const std::u32string &formsAt(int j) const { return m_forms[std::size_t(j)]; }

    CharacterMatch compare(int j, char32_t c) const
    {
        if (c == at(j))
            return CharacterMatch::Equal;
        const std::u32string &forms = formsAt(j);
        return forms.size() > 1 && forms.find(c, 1) != std::u32string::npos ? CharacterMatch::VariantEqual
                                                                             : CharacterMatch::Different;
    }

private:
    CountedText m_text;
    std::vector<std::u32string> m_forms;
};
