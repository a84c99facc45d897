import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../Shared/Controls"

// The login page: the welcome panel and, in the box, e-mail address, password, the remember box,
// the reason of a failed sign-in, the login button and the busy indicator. Bound to a
// LoginViewModel; the password field's return key and the button run its login command.
PageFrame {
    id: page
    objectName: "loginPage"

    property var vm

    title: Texts.get("Welcome")

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: description.implicitHeight
        color: AppResources.BaseGray

        Label {
            id: description
            width: parent.width
            padding: 20
            wrapMode: Text.WordWrap
            color: "white"
            text: Texts.get("LoginDescription")
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: "black"
    }

    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.topMargin: 30
        Layout.rightMargin: 10
        text: Texts.get("LoginEmail")
    }

    TextField {
        id: emailField
        objectName: "emailField"
        Layout.fillWidth: true
        Layout.margins: 10
        placeholderText: Texts.get("LoginEmailPlaceholder")
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        EnterKey.type: Qt.EnterKeyNext
        text: page.vm.email
        onTextEdited: page.vm.email = text
    }

    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.topMargin: 30
        Layout.rightMargin: 10
        text: Texts.get("LoginPassword")
    }

    TextField {
        id: passwordField
        objectName: "passwordField"
        Layout.fillWidth: true
        Layout.margins: 10
        placeholderText: Texts.get("LoginPasswordPlaceholder")
        echoMode: TextInput.Password
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        EnterKey.type: Qt.EnterKeyGo
        text: page.vm.password
        onTextEdited: page.vm.password = text
        // Only this field's return key signs in; the command ignores it while it cannot run.
        onAccepted: page.vm.loginCommand.execute()
    }

    RowLayout {
        Layout.margins: 10
        spacing: 0

        Label {
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            text: Texts.get("SaveLoginData")
        }

        CheckBox {
            objectName: "saveLoginDataBox"
            Layout.margins: 10
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            Universal.accent: AppResources.BaseRed
            checked: page.vm.saveLoginData
            onToggled: page.vm.saveLoginData = checked
        }
    }

    Label {
        objectName: "errorLabel"
        Layout.fillWidth: true
        Layout.margins: 10
        wrapMode: Text.WordWrap
        color: AppResources.BaseRed
        text: page.vm.errorMessage
    }

    Button {
        id: loginButton
        objectName: "loginButton"
        Layout.alignment: Qt.AlignRight
        Layout.leftMargin: 10
        Layout.topMargin: 20
        Layout.rightMargin: 10
        Layout.bottomMargin: 20
        Layout.preferredWidth: 150
        enabled: page.vm.loginCommand.canExecute
        text: Texts.get("LoginButton")
        onClicked: page.vm.loginCommand.execute()

        background: Rectangle {
            implicitHeight: 32
            color: AppResources.BaseRed
            opacity: loginButton.enabled ? (loginButton.down ? 0.8 : 1.0) : 0.4
        }
        contentItem: Label {
            text: loginButton.text
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    BusyIndicator {
        objectName: "busyIndicator"
        Layout.alignment: Qt.AlignHCenter
        Layout.leftMargin: 10
        Layout.topMargin: 20
        Layout.rightMargin: 10
        Layout.bottomMargin: 20
        running: true
        visible: page.vm.isLoading
    }
}
