Attribute VB_Name = "mMain"
Option Explicit

#If Win32 Then
Private Declare Function GetTickCount Lib "kernel32" () As Long
#Else
Private Declare Function GetTickCount Lib "user" () As Long
#End If

Public Const APP_TITLE As String = "Example"

Public gStarted As Long

' Entry point of the program.
Public Sub Main()
    gStarted = GetTickCount()
    frmMain.Show
End Sub

' Milliseconds since Main ran.
Public Function Elapsed() As Long
    Elapsed = GetTickCount() - gStarted
End Function
