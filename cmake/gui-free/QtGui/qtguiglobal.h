// Every Qt Gui header starts by including this one; a target given this folder first in its
// include path may not see widgets or painting.
#error "This target is built without Qt Gui; move the code that needs it to app/."
