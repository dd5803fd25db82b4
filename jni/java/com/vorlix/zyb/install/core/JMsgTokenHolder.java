package com.vorlix.zyb.install.core;

/** The tokens of an engine message; owns its engine holder. */
public class JMsgTokenHolder {
  static {
    NativeLibrary.load();
  }

  private long nativeObjAddr;

  public JMsgTokenHolder() {
    nativeObjAddr = createNewMsgTokenHolderNative(null);
  }

  public JMsgTokenHolder(String firstToken) {
    nativeObjAddr = createNewMsgTokenHolderNative(firstToken);
  }

  public long getNativeAddress() {
    return nativeObjAddr;
  }

  public void addToken(int number) {
    addTokenNative(number);
  }

  public void addToken(String text) {
    addTokenNative(text);
  }

  public void removeToken(String text) {
    removeTokenNative(text);
  }

  public void removeTokenAt(int index) {
    removeTokenAtNative(index);
  }

  public int getNumberOfTokens() {
    return getNumberOfTokensNative();
  }

  public String getTokenAt(int index) {
    return getTokenAtNative(index);
  }

  public int getTotalTokenSize() {
    return getTotalTokenSizeNative();
  }

  /** Deletes the engine holder now; the object holds no tokens afterwards. */
  public synchronized void dispose() {
    finalizeNative();
  }

  @Override
  @SuppressWarnings("deprecation")
  protected void finalize() throws Throwable {
    try {
      dispose();
    } finally {
      super.finalize();
    }
  }

  private native long createNewMsgTokenHolderNative(String firstToken);

  private native void addTokenNative(int number);

  private native void addTokenNative(String text);

  private native void removeTokenNative(String text);

  private native void removeTokenAtNative(int index);

  private native int getNumberOfTokensNative();

  private native String getTokenAtNative(int index);

  private native int getTotalTokenSizeNative();

  private native void finalizeNative();
}
