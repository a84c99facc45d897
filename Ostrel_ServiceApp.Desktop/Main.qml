import QtQuick
import QtQuick.Controls

// The one window of the application: a page stack that the navigator fills (QmlPageHost), the
// popup layer over it and, over both, the banner of the toasts. Pages come from the page
// registry; nothing here knows them by name.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1920
    height: 1080
    visible: true
    title: qsTr("Ostrel Service App")

    StackView {
        id: pageStack
        objectName: "pageStack"
        anchors.fill: parent
    }

    function pushPage(page) {
        pageStack.push(page);
    }

    function popPage(page) {
        if (pageStack.currentItem === page)
            pageStack.pop(StackView.Immediate);
    }

    function openPopup(popup) {
        popup.open();
    }

    function closePopup(popup) {
        popup.close();
    }

    function showToast(header, body) {
        toastBanner.show(header, body);
    }

    ToastBanner {
        id: toastBanner
    }
}
