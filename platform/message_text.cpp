/*
 * Each call appends its piece to one shared string, so the text follows call order.
 */
#include "platform/message_text.h"

#include "platform/text_encoding.h"

MessageText& MessageText::words(const char* programText)
{
    text += utf8FromWindows1250(programText);
    return *this;
}

MessageText& MessageText::path(std::string_view filePath)
{
    text += filePath;
    return *this;
}

MessageText& MessageText::foreignName(std::string_view name)
{
    // Decoded per call, so one name's encoding never affects another's.
    text += utf8FromForeignText(name);
    return *this;
}
