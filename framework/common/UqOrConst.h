// Texts and limits of the framework's log.
#pragma once

inline constexpr int iMaxLogLines = 200;  // buffered normal entries that make the log write

inline constexpr char sLogLineFormat[] = "[%1]: %2";
inline constexpr char sLogErrorLineFormat[] = "[%1]: ! %2";
inline constexpr char sLogExt[] = ".log";
inline constexpr char sLogErrorSuffix[] = "_error.log";
inline constexpr char sLogStart[] = "Start Framework.";
inline constexpr char sLogStop[] = "Shutdown Framework.";
inline constexpr char sLineEnd[] = "\r\n";
