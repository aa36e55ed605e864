// Every Qt Widgets header starts by including this one; a target given this folder first in its
// include path may not see widgets.
#error "This target is built without Qt Widgets; move the code that needs it to app/."
