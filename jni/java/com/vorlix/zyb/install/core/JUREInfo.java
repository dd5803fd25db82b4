package com.vorlix.zyb.install.core;

/** A message event: a catalogue message with tokens, or a literal text. */
public class JUREInfo extends JUREBaseInfo {
  /** Wraps an engine record; used by the engine for its own events. */
  public JUREInfo(long address) {
    super(address);
  }

  /** A new engine record with a literal message; the engine keeps it. */
  public JUREInfo(int type, String function, int tpoint, int info, String message) {
    super(0);
    nativeObjAddr = createNewUREInfoNative(type, function, tpoint, info, message);
  }

  public byte[] getData() {
    return getDataNative();
  }

  public int getDataSize() {
    return getDataSizeNative();
  }

  public int getDataType() {
    return getDataTypeNative();
  }

  public String getMessage() {
    return getMessageNative();
  }

  public int getMessageSize() {
    return getMessageSizeNative();
  }

  public int getMsgNumber() {
    return getMsgNumberNative();
  }

  public JMsgTokenHolder getMsgTokens() {
    return getMsgTokensNative();
  }

  public void setData(byte[] data, int dataType) {
    setDataNative(data, dataType);
  }

  public void setMessage(String text) {
    setMessageNative(text);
  }

  public void setMsgNumber(int number) {
    setMsgNumberNative(number);
  }

  public void setMsgTokens(JMsgTokenHolder tokens) {
    setMsgTokensNative(tokens);
  }

  private native long createNewUREInfoNative(int type, String function, int tpoint, int info,
                                             String message);

  private native byte[] getDataNative();

  private native int getDataSizeNative();

  private native int getDataTypeNative();

  private native String getMessageNative();

  private native int getMessageSizeNative();

  private native int getMsgNumberNative();

  private native JMsgTokenHolder getMsgTokensNative();

  private native void setDataNative(byte[] data, int dataType);

  private native void setMessageNative(String text);

  private native void setMsgNumberNative(int number);

  private native void setMsgTokensNative(JMsgTokenHolder tokens);
}
