// The visible text of an answer that is no packet (a web server's error page, a proxy's notice), as it
// is shown inside the damage text: the page's body with paragraph, line-break and rule tags turned into
// line breaks and every other tag dropped.
#pragma once

#include <QString>

QString StripHtmlBody(const QString& text);
