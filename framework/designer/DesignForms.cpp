/*
 * Maps numbers to the live designer windows without owning them; numbers start at 1 and are not
 * given again after a window is withdrawn.
 */
#include "framework/designer/DesignForms.h"

#include <map>

namespace {

std::map<int, TDesignForm*>& forms() {
    static std::map<int, TDesignForm*> live;
    return live;
}

}  // namespace

int RegisterDesignForm(TDesignForm* Form) {
    static int last = 0;
    forms()[++last] = Form;
    return last;
}

void UnregisterDesignForm(int Id) {
    forms().erase(Id);
}

TDesignForm* FindDesignForm(int Id) {
    const auto found = forms().find(Id);
    return found != forms().end() ? found->second : nullptr;
}
