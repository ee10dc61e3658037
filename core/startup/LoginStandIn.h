// Stand-in for the users and login data module until it lands. User administration is on when the
// program folder's ADMIN.DBF holds at least one record; with it off the login lets everybody in. With it
// on, the stand-in cannot check a password, so it refuses rather than let an unchecked user in.
#pragma once

#include <QString>

class TdmAdmin {
  public:
    bool IsAdminEnabled();
    // True lets the program start.
    bool Login();

  private:
    int enabled_ = -1;  // -1 not decided yet
};

TdmAdmin& dmAdmin();
