pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The window's face of the toasts: each toast shows at the foot of the window, over the page and
// its popups, its header above its text, until its time is up or a tap closes it. Toasts that
// come while others show stack above them; past `limit` the oldest goes first.
Popup {
    id: banner
    objectName: "toastBanner"

    //! How long a toast stays: time to read a few lines, not so long that it hides the page.
    property int duration: 6000
    //! The most toasts shown at once (a burst of failures does not cover the window).
    property int limit: 4

    function show(header, body) {
        toasts.append({"header": header, "body": body});
        while (toasts.count > banner.limit)
            toasts.remove(0);
        banner.open();
    }

    // Above the pages' own popups (the error popup, the photo page), and never in their way:
    // not modal, no focus taken, closed only when the last toast has gone.
    z: 1000
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 0
    background: null
    width: Math.min(640, parent ? parent.width - 40 : 640)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 40 : 0

    ListModel {
        id: toasts
        onCountChanged: if (count === 0) banner.close()
    }

    // The popup's one child: its content, which gives the popup its height.
    Column {
        width: banner.availableWidth
        spacing: 8

        Repeater {
            model: toasts

            delegate: Rectangle {
                id: toast
                objectName: "toast"
                required property int index
                required property string header
                required property string body

                width: banner.availableWidth
                height: lines.implicitHeight + 28
                radius: 4
                color: "#323232"
                border.color: "#1e1e1e"

                Column {
                    id: lines
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    spacing: 4

                    Label {
                        objectName: "toastHeader"
                        width: parent.width
                        text: toast.header
                        visible: text.length > 0
                        color: "white"
                        font.pixelSize: 18
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Label {
                        objectName: "toastBody"
                        width: parent.width
                        text: toast.body
                        color: "white"
                        font.pixelSize: 16
                        wrapMode: Text.Wrap
                        // A very long text (a server's reply) keeps to a few lines.
                        maximumLineCount: 6
                        elide: Text.ElideRight
                    }
                }

                Timer {
                    interval: banner.duration
                    running: true
                    onTriggered: toasts.remove(toast.index)
                }
                TapHandler {
                    onTapped: toasts.remove(toast.index)
                }
            }
        }
    }
}
