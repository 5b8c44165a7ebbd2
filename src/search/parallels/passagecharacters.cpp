/*
 * Gives each counted passage character its accepted forms: the table's members with itself first,
 * or itself alone.
 */
#include "passagecharacters.h"

#include "varianttable.h"

PassageCharacters::PassageCharacters(CountedText passage, const VariantTable *variants) : m_text(std::move(passage))
{
    m_forms.reserve(m_text.chars.size());
    for (const char32_t c : m_text.chars)
        m_forms.push_back(variants ? variants->membersOf(c) : std::u32string(1, c));
}
